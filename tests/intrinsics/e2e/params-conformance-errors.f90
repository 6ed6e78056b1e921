! Elemental operations on constant arrays of different shapes in named
! constants: constructors, named constants, and an empty constructor.
program conf
  integer, parameter :: a(2) = [1, 2], b(3) = [1, 2, 3]
  integer, parameter :: m(2,2) = reshape([1, 2, 3, 4], [2, 2])
  integer, parameter :: c(2) = a + b ! expected-error {{ADDITION operation at (1) has different shape on dimension 1 (2/3)}}
  integer, parameter :: d(2) = [1, 2] * [4, 5, 6] ! expected-error {{Elemental binary operation at (1) has different shape on dimension 1 (2/3)}}
  logical, parameter :: e(3) = b == [1, 2] ! expected-error {{Elemental binary operation at (1) has different shape on dimension 1 (3/2)}}
  integer, parameter :: f(2) = a - m ! expected-error {{Inconsistent ranks for operator at (1)}}
  integer, parameter :: g(2,2) = m + reshape([1, 2, 3, 4, 5, 6], [2, 3]) ! expected-error {{ADDITION operation at (1) has different shape on dimension 2 (2/3)}}
  integer, parameter :: h(2) = [integer ::] + [1, 2] ! expected-error {{Elemental binary operation at (1) has different shape on dimension 1 (0/2)}}
  integer, parameter :: i(2) = a * [integer ::] ! expected-error {{Array assignment at (1) has different shape on dimension 1 (2/0)}}
  integer, parameter :: ok(2) = -a + 2 * [3, 4]
end program conf
