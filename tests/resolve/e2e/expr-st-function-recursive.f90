! A statement function may not reach itself through another one.
program expr_st_function_recursive
  real :: f, g, h, x
  h(x) = x + 1.0
  f(x) = g(x) + h(x)   ! expected-error {{Statement function 'f' at (1) is recursive}}
  g(x) = f(x) * 2.0
  print *, f(1.0)
end program expr_st_function_recursive
