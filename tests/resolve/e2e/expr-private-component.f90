! A PRIVATE statement in a type makes its components private: outside the
! module they cannot be named through a variable of that type.  Inside the
! module, and for a type without the statement, they can.
module expr_private_component
  implicit none
  type t
    private
    real :: c(3) = 0.0
  end type t
  type u
    real :: e = 2.0
  end type u
contains
  subroutine inside(x)
    type(t), intent(inout) :: x
    x%c = 1.0
    print *, x%c(2)
  end subroutine inside
end module expr_private_component

program expr_private_component_p
  use expr_private_component
  implicit none
  type(t) :: x
  type(u) :: y
  print *, y%e
  call inside(x)
  print *, x%c        ! expected-error {{Component 'c' at (1) is a PRIVATE component of 't'}}
end program expr_private_component_p
