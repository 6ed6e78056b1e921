! Subscripts known to lie outside the bounds are warnings; a constant zero
! stride is an error.  An empty section (5:1) is not checked.
program expr_bounds
  real :: a(10), x
  real :: m(2, 0:3)
  x = a(0)             ! expected-warning 108 {{Array reference at (1) is out of bounds}}
  x = a(11)            ! expected-warning 108 {{Array reference at (1) is out of bounds}}
  x = m(2, 0) + m(1, 3)
  x = m(3, 1)          ! expected-warning 108 {{Array reference at (1) is out of bounds}}
  a(2:20:2) = 1.0      ! expected-warning 108 {{Array reference at (1) is out of bounds}}
  a(10:1:-3) = 1.0
  a(5:1) = 2.0
  a(1:10:0) = 1.0      ! expected-error {{Illegal stride of zero at (1)}}
  print *, x
end program expr_bounds
