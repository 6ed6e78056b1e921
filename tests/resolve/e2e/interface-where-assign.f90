! Assignments inside WHERE are offered to ASSIGNMENT(=) interfaces: an
! ELEMENTAL specific takes the place of a conversion zor could not make.
module m_where_assign
  implicit none
  type t
    real :: v
  end type
  interface assignment(=)
    module procedure set_t
  end interface
contains
  elemental subroutine set_t(a, b)
    type(t), intent(out) :: a
    real, intent(in) :: b
    a%v = b
  end subroutine
end module

program p
  use m_where_assign
  implicit none
  type(t) :: tv(3)
  real :: mask(3)
  mask = [1.0, -1.0, 2.0]
  tv = 0.0
  where (mask > 0) tv = 2.0
  where (mask > 0)
    tv = 3.0
  elsewhere (mask < -5)
    tv = -mask
  elsewhere
    where (mask < 0) tv = mask
  end where
  print *, tv%v
end program
