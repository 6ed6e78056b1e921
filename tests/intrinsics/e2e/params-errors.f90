! Errors found while matching and folding intrinsic references in named
! constants: a reference that names an intrinsic but fits none of its
! entries gets the matcher's or the argument check's own message.
program errs
  integer, parameter :: b = mod(1, 0) ! expected-error {{Second argument MOD at (1) is zero}}
  real, parameter :: r = modulo(1.0, 0.0) ! expected-error {{Second argument of MODULO at (1) is zero}}
  integer, parameter :: c = kind(y=1.0) ! expected-error {{Can't find keyword named 'y' in call to 'kind' at (1)}}
  integer, parameter :: d = mod(7) ! expected-error {{Missing actual argument 'p' in call to 'mod' at (1)}}
  integer, parameter :: k = iabs(1.5) ! expected-error {{Type of argument 'a' in call to 'iabs' at (1) should be INTEGER(4), not REAL(4)}}
  integer, parameter :: f = iachar('ab') ! expected-error {{Argument of IACHAR at (1) must be of length one}}
  character, parameter :: g = char(300) ! expected-error {{Bad character in CHAR function at (1)}}
  character, parameter :: q = achar(-1) ! expected-error {{Bad character in ACHAR function at (1)}}
  integer, parameter :: h = int(1.0, 3) ! expected-error {{Invalid kind for INTEGER at (1)}}
end program errs
