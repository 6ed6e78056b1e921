! References to the functions of the intrinsic modules have their arguments
! checked, like CALLs of their subroutines: also from a contained procedure
! and through a module that uses the intrinsic module.
module imfa
  use, intrinsic :: iso_c_binding
  use, intrinsic :: ieee_arithmetic, only: ieee_is_nan, ieee_value, ieee_quiet_nan, &
       ieee_support_nan
  implicit none
contains
  function addr(x) result(p)
    real(c_double), target, intent(in) :: x
    type(c_ptr) :: p
    p = c_loc(x)
  end function
end module imfa

program imfa_use
  use imfa
  implicit none
  real(c_double), target :: d
  real :: q
  integer :: i
  type(c_ptr) :: pp
  d = 2d0
  pp = addr(d)
  if (.not. c_associated(pp, c_loc(d))) stop 1
  q = ieee_value(q, ieee_quiet_nan)
  if (ieee_support_nan(q) .and. ieee_is_nan(q)) print *, 'nan'
  i = 1
contains
  subroutine inner()
    if (ieee_is_nan(i)) print *, 'never' ! expected-error {{'x' argument of 'ieee_is_nan' intrinsic at (1) must be REAL}}
  end subroutine
end program imfa_use
