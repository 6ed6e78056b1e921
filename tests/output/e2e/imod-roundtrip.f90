! A module that uses iso_c_binding is written and read back by the program
! that follows: the intrinsic-module entities it passes on (a renamed
! constant, a type used by a component and a variable, a procedure and a
! type left out by ONLY) are the same entities as those of a direct USE.
! zor-filter: ^ZOR module created on .* from imod-roundtrip\.f90$
module cmod
  use iso_c_binding, only: c_int, c_ptr, c_null_ptr, c_loc, nul => c_null_char
  implicit none
  integer(c_int), parameter :: three = 3
  type(c_ptr) :: saved
  type holder
    type(c_ptr) :: p
  end type holder
end module cmod

program p
  use cmod
  use iso_c_binding, only: c_ptr, c_int, c_null_ptr, c_associated
  implicit none
  real, target :: x
  type(c_ptr) :: q
  type(holder) :: h
  integer(c_int) :: i
  character :: ch
  q = c_null_ptr
  h%p = saved
  saved = c_loc(x)
  q = h%p
  i = three
  ch = nul
  if (c_associated(q, saved)) i = 0
end program p
