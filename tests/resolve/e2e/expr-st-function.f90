! A statement function's expression may not reference a transformational
! intrinsic (elemental ones and other statement functions are fine).
program expr_st_function
  real :: v(3), f, g, t
  g(t) = t * 2.0 + abs(t)
  f(t) = g(t) + maxval(v)   ! expected-error {{Transformational function 'maxval' not allowed in statement function at (1)}}
  v = 1.0
  print *, f(1.0)
end program expr_st_function
