! The IEEE and C procedures that are subroutines are CALLed, the others are
! referenced as functions.
program ie
  use, intrinsic :: ieee_arithmetic
  use, intrinsic :: iso_c_binding, only: c_loc, c_ptr, c_associated, c_null_ptr, c_f_pointer, c_double
  implicit none
  real(c_double), target :: x(4)
  real(c_double), pointer :: y(:)
  type(c_ptr) :: p
  logical :: flag
  type(ieee_round_type) :: mode
  x = 1.0_c_double
  p = c_loc(x)
  if (c_associated(p)) call c_f_pointer(p, y, [4])
  call ieee_get_rounding_mode(mode)
  call ieee_set_rounding_mode(ieee_nearest)
  if (ieee_is_nan(x(1))) print *, 'nan'
  call ieee_get_flag(ieee_overflow, flag)
  if (ieee_support_inf(x)) x(2) = ieee_value(x(2), ieee_positive_inf)
  print *, y, flag, mode == ieee_nearest
end program ie
