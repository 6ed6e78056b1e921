! The argument checks of intrinsic references in executable statements:
! DIM beyond the rank of the array.
subroutine expr_sum_dim(a)
  real :: a(2, 3), y(3)
  y = sum(a, dim=1)
  y = sum(a, dim=3)   ! expected-error {{DIM parameter at (1) is out of range}}
  print *, y
end subroutine expr_sum_dim
