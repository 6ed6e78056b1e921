! References in named constants whose arguments have types that the
! intrinsic does not take: an entry without an argument check compares
! every argument with its formal, generics included; the others get their
! check's message, never an internal error of a folder.
program types
  real, parameter :: a = sqrt(4) ! expected-error {{Type of argument 'x' in call to 'sqrt' at (1) should be REAL(4), not INTEGER(4)}}
  integer, parameter :: b = int('a') ! expected-error {{'a' argument of 'int' intrinsic at (1) must be a numeric type}}
  logical, parameter :: c = btest(1.0, 2) ! expected-error {{'i' argument of 'btest' intrinsic at (1) must be INTEGER}}
  character, parameter :: d = char(65.0) ! expected-error {{'i' argument of 'char' intrinsic at (1) must be INTEGER}}
  integer, parameter :: e = len(1) ! expected-error {{Type of argument 'string' in call to 'len' at (1) should be CHARACTER(1), not INTEGER(4)}}
  integer, parameter :: f = huge('a') ! expected-error {{'x' argument of 'huge' intrinsic at (1) must be INTEGER or REAL}}
  real, parameter :: g = tiny(1) ! expected-error {{'x' argument of 'tiny' intrinsic at (1) must be REAL}}
  real, parameter :: h = epsilon((1.0,1.0)) ! expected-error {{'x' argument of 'epsilon' intrinsic at (1) must be REAL}}
  integer, parameter :: i = huge(.true.) ! expected-error {{'x' argument of 'huge' intrinsic at (1) must be INTEGER or REAL}}
end program types
