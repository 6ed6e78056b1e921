! A DIM far beyond any rank (and beyond the default integer kind).
subroutine expr_sum_dim_huge(a)
  real :: a(2, 3), y(3)
  y = sum(a, dim=huge(1_8))   ! expected-error {{DIM parameter at (1) is out of range}}
  print *, y
end subroutine expr_sum_dim_huge
