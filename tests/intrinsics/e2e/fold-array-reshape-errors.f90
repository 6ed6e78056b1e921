! RESHAPE references in named constants whose SHAPE, ORDER or PAD cannot
! give a result, and results too large to build.
program rerr
  integer, parameter :: a(2,2) = reshape([1, 2, 3, 4], [2, -2]) ! expected-error {{Shape specification at (1) cannot be negative}}
  integer, parameter :: b(1) = reshape([1], [integer ::]) ! expected-error {{Shape specification at (1) cannot be the null array}}
  integer, parameter :: c(1) = reshape([1], [1, 1, 1, 1, 1, 1, 1, 1]) ! expected-error {{'shape' argument of 'reshape' intrinsic at (1) has more than 7 elements}}
  integer, parameter :: d(2,2) = reshape([1, 2], [2, 2]) ! expected-error {{PAD parameter required for short SOURCE parameter at (1)}}
  integer, parameter :: e(2,2) = reshape([1, 2, 3, 4], [2, 2], order=[1, 3]) ! expected-error {{ORDER parameter of RESHAPE at (1) is out of range}}
  integer, parameter :: f(2,2) = reshape([1, 2, 3, 4], [2, 2], order=[2, 2]) ! expected-error {{Invalid permutation in ORDER parameter at (1)}}
  integer, parameter :: g(2,2) = reshape([1, 2, 3, 4], [2, 2], order=[1]) ! expected-error {{'order' argument of 'reshape' intrinsic at (1) must have the same size as the 'shape' argument}}
  integer, parameter :: h(1) = reshape([0], [50000, 50000], pad=[0]) ! expected-error {{Reshaped array too large at (1)}}
  integer, parameter :: i(1) = reshape([0], [5000, 5000], pad=[0]) ! expected-error {{Reshaped array too large at (1)}}
end program rerr
