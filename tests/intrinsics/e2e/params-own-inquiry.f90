! zor-args: -v
! A named constant's own shape, size, bounds and length may be asked in its
! initializer (they are declared before the value), and the bounds of
! empty constructors fold.
program own
  integer, parameter :: m(2,3) = reshape([1, 2, 3, 4, 5, 6], shape(m))
  integer, parameter :: k(4) = size(k)
  integer, parameter :: lb(-1:1) = lbound(lb, 1) * 10 + ubound(lb, 1)
  character(len=3), parameter :: c = repeat('x', len(c))
  integer, parameter :: u(1) = ubound([integer ::]), l(1) = lbound([real ::])
  integer, parameter :: e(1) = shape([integer ::]), z = size([integer ::])
  integer, parameter :: d(2) = ubound(reshape([1, 2, 3, 4, 5, 6], [3, 2]))
  integer, parameter :: d2 = lbound([1, 2, 3], 1) + ubound([1, 2, 3], 1)
end program own
