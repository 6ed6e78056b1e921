! A procedure pointer dummy is given a procedure pointer, not a plain
! procedure name.
module pdnp
  implicit none
  abstract interface
    real function f1(x)
      real, intent(in) :: x
    end function
  end interface
contains
  subroutine keep(p)
    procedure(f1), pointer :: p
    if (associated(p)) print *, p(1.0)
  end subroutine
  real function twice(x)
    real, intent(in) :: x
    twice = 2 * x
  end function
  subroutine use_it()
    procedure(f1), pointer :: q
    q => twice
    call keep(q)
    call keep(twice) ! expected-error {{Actual argument for 'p' must be a pointer at (1)}}
  end subroutine
end module pdnp
