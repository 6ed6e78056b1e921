! zor-args: -v
! The display of intrinsic-module entities: module "(intrinsic-module)", a
! renamed constant under its local name, and the types that the ONLY list
! left out under unique names.
program s
  use iso_c_binding, only: p => c_null_ptr, c_loc
  implicit none
end program s
