! C_F_PROCPOINTER sets a procedure pointer, not an object pointer.
subroutine to_object(fp)
  use iso_c_binding
  type(c_funptr), intent(in) :: fp
  real, pointer :: x
  call c_f_procpointer(fp, x) ! expected-error {{'fptr' argument of 'c_f_procpointer' intrinsic at (1) must be a PROCEDURE POINTER}}
end subroutine to_object
