! A specific intrinsic name takes only its own argument types.
program expr_max0
  integer :: i
  i = max0(1, 2)
  i = max0(1, 2.5)   ! expected-error {{'a2' argument of 'max0' intrinsic at (1) must be INTEGER(4)}}
  print *, i
end program expr_max0
