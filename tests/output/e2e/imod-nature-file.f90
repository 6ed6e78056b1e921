! Without a nature, a module file of an intrinsic module's name is preferred
! to the intrinsic module (imod-files/iso_c_binding.mod holds only the
! constant marker).
! zor-args: -Iimod-files
! zor-files: imod-files
program p
  use iso_c_binding, only: marker
  use iso_c_binding, only: c_int ! expected-error {{Symbol 'c_int' referenced at (1) not found in module 'iso_c_binding'}}
  integer :: i(marker)
  i = marker
end program p
