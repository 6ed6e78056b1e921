! zor-args: -v
! Named constants built by RESHAPE (with ORDER, and with PAD repeated) and
! inspected by SIZE and SHAPE; an empty result keeps its zero extent.
program arr
  integer, parameter :: a(2,3) = reshape([1, 2, 3, 4, 5, 6], [2, 3])
  integer, parameter :: r(2,3) = reshape([1, 2, 3, 4, 5, 6], [2, 3], order=[2, 1])
  integer, parameter :: p(2,3) = reshape([7], [2, 3], pad=[0, 9])
  integer, parameter :: n = size(a), n2 = size(a, 2), z = size(reshape([1], [3, 0]))
  integer, parameter :: s(2) = shape(a)
  real :: v(n)
end program arr
