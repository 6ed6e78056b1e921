! A structure constructor's value of another derived type is refused: two
! types with the same components are still different types.  The same type
! seen through a module, and two SEQUENCE types with the same name and
! components, are accepted.
module expr_structure_types
  type a
    integer :: i
  end type a
  type b
    integer :: i
  end type b
  type c
    type(a) :: inner
  end type c
end module expr_structure_types

subroutine same_type(x)
  use expr_structure_types
  type(a), intent(in) :: x
  type(c) :: z
  z = c(x)
  z = c(a(2))
  print *, z%inner%i
end subroutine same_type

subroutine sequence_types()
  type s
    sequence
    integer :: i
  end type s
  type w
    sequence
    type(s) :: inner
  end type w
  type(w) :: z
  call fill(z)
  print *, z%inner%i
contains
  subroutine fill(q)
    type s
      sequence
      integer :: i
    end type s
    type w
      sequence
      type(s) :: inner
    end type w
    type(w), intent(out) :: q
    type(s) :: v
    v%i = 3
    q = w(v)
  end subroutine fill
end subroutine sequence_types

program expr_structure_types_p
  use expr_structure_types
  type(b) :: y
  type(c) :: z
  y%i = 1
  z = c(y)        ! expected-error {{Can't convert TYPE(b) to TYPE(a) at (1)}}
end program expr_structure_types_p
