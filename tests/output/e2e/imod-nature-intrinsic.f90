! USE, INTRINSIC ignores a module file of the intrinsic module's name
! (imod-files/iso_c_binding.mod holds only the constant marker).
! zor-args: -Iimod-files
! zor-files: imod-files
program p
  use, intrinsic :: iso_c_binding, only: c_int
  use, intrinsic :: iso_c_binding, only: marker ! expected-error {{Symbol 'marker' referenced at (1) not found in module 'iso_c_binding'}}
  integer(c_int) :: i
  i = 1
end program p
