! The functions of the intrinsic modules are pure: PURE and ELEMENTAL
! procedures may reference them.
module checks
  use, intrinsic :: ieee_arithmetic
  use, intrinsic :: iso_c_binding
  implicit none
contains
  pure logical function bad(x)
    real, intent(in) :: x
    bad = ieee_is_nan(x) .or. .not. ieee_is_finite(x)
  end function bad

  elemental real function fixed(x)
    real, intent(in) :: x
    fixed = x
    if (ieee_is_nan(x)) fixed = ieee_value(x, ieee_quiet_nan)
    fixed = ieee_copy_sign(fixed, x)
  end function fixed

  pure logical function same(p, q)
    type(c_ptr), intent(in) :: p, q
    same = c_associated(p, q)
  end function same
end module checks
