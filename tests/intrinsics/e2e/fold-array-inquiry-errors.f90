! SIZE of a scalar, and SIZE along a dimension the array does not have.
program ierr
  integer, parameter :: k = 1, a(2,3) = reshape([1, 2, 3, 4, 5, 6], [2, 3])
  integer, parameter :: m = size(k) ! expected-error {{'array' argument of 'size' intrinsic at (1) must be an array}}
  integer, parameter :: n = size(a, 3) ! expected-error {{DIM parameter at (1) is out of range}}
  integer, parameter :: z = size(a, 0) ! expected-error {{DIM parameter at (1) is out of range}}
end program ierr
