! zor-args: -v
! x**i keeps the INTEGER exponent, x+i converts it; a REAL(8) assignment
! from INTEGER converts through the library's conversion routine; intrinsic
! references that are not folded carry their library names.
program expr_conversions
  real :: x, a(2, 3), s(3)
  integer :: i
  real(8) :: d
  complex(8) :: z
  read *, i, x, a, z
  x = x**i
  x = x + i
  d = i
  d = abs(z)
  s = sum(a, dim=1, mask=.true.)
  print *, x, d, s
end program expr_conversions
