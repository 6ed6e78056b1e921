! PRESENT of a dummy that is not OPTIONAL.
subroutine expr_present(x, y)
  real :: x
  real, optional :: y
  print *, present(y)
  print *, present(x)   ! expected-error {{'a' argument of 'present' intrinsic at (1) must be an OPTIONAL dummy variable}}
end subroutine expr_present
