! A scalar pointer takes no SHAPE; the check runs with keywords too.
subroutine to_scalar(p)
  use iso_c_binding
  type(c_ptr), intent(in) :: p
  real, pointer :: x
  call c_f_pointer(fptr=x, cptr=p, shape=[1]) ! expected-error {{SHAPE argument of C_F_POINTER must not be present for scalar F_PTR at (1)}}
end subroutine to_scalar
