! Two array operands of different ranks.
program expr_ranks
  real :: b(3, 3), c(3)
  b = 1.0
  c = 2.0
  c = c + b            ! expected-error {{Inconsistent ranks for operator at (1)}}
end program expr_ranks
