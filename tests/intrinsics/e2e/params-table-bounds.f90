! The bounds, lengths and kinds of named constants are constant
! expressions too: the intrinsic references in them get the same matching
! messages, and inquiries about declared variables fold there.
program bounds
  integer :: a(3,4)
  character(len=5) :: s
  integer, parameter :: p(size(a)) = 1, q(0:size(a, 2) - 1) = 2
  character(len=len(s) + 1), parameter :: c = 'abc'
  integer(kind=kind(a)), parameter :: k = 3
  integer, parameter :: e(mod(7)) = 1 ! expected-error {{Missing actual argument 'p' in call to 'mod' at (1)}}
  character(len=len(1)), parameter :: f = 'a' ! expected-error {{Type of argument 'string' in call to 'len' at (1) should be CHARACTER(1), not INTEGER(4)}}
  integer(kind=mod(7)), parameter :: g = 1 ! expected-error {{Missing actual argument 'p' in call to 'mod' at (1)}}
  integer, parameter :: h(besj0(1.0)) = 1 ! expected-error {{Expression at (1) is not an initialization expression}}
  integer, parameter :: i(ubound(a, 3)) = 1 ! expected-error {{DIM parameter at (1) is out of range}}
end program bounds
