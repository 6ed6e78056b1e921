! Functions of the intrinsic modules used through another module's file,
! without the types of their results: the references are still checked and
! typed.
module imtm_base
  use, intrinsic :: ieee_arithmetic, only: ieee_class, ieee_value, ieee_is_nan
  use, intrinsic :: iso_c_binding, only: c_loc, c_funloc, c_associated
  implicit none
end module imtm_base

program imtm
  use imtm_base
  implicit none
  real, target :: x
  external :: handler
  x = 1.0
  x = ieee_value(x, ieee_class(x))
  if (ieee_is_nan(x)) print *, 'nan'
  print *, c_associated(c_loc(x)), c_associated(c_funloc(handler))
end program imtm
