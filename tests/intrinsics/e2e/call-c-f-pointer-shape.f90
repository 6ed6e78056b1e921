! C_F_POINTER into an array pointer needs the SHAPE of the target.
subroutine to_array(p)
  use iso_c_binding
  type(c_ptr), intent(in) :: p
  integer, pointer :: a(:)
  call c_f_pointer(p, a) ! expected-error {{SHAPE argument of C_F_POINTER is missing for array F_PTR at (1)}}
end subroutine to_array
