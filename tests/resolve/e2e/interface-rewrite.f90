! A defined operator becomes a call of its function, a defined assignment
! a call of its subroutine.
module m_rw
  implicit none
  type t
    real :: v
  end type
  interface operator(.plus.)
    module procedure add
  end interface
  interface assignment(=)
    module procedure put
  end interface
contains
  type(t) function add(a, b)
    type(t), intent(in) :: a, b
    add%v = a%v + b%v
  end function
  subroutine put(a, r)
    type(t), intent(out) :: a
    real, intent(in) :: r
    a%v = r
  end subroutine
end module

program use_rw
  use m_rw
  implicit none
  type(t) :: a, b, c
  a = 1.0
  b = 2.0
  c = a .plus. b
end program
! zor-args: -v
