! Errors found while folding intrinsic references in named constants; a
! reference whose arguments fit no entry is no intrinsic function there.
program errs
  integer, parameter :: b = mod(1, 0) ! expected-error {{Second argument MOD at (1) is zero}}
  real, parameter :: r = modulo(1.0, 0.0) ! expected-error {{Second argument of MODULO at (1) is zero}}
  integer, parameter :: c = kind(y=1.0) ! expected-error {{Function 'kind' in initialization expression at (1) must be an intrinsic function}}
  integer, parameter :: d = mod(7) ! expected-error {{Function 'mod' in initialization expression at (1) must be an intrinsic function}}
  integer, parameter :: k = iabs(1.5) ! expected-error {{Function 'iabs' in initialization expression at (1) must be an intrinsic function}}
  integer, parameter :: f = iachar('ab') ! expected-error {{Argument of IACHAR at (1) must be of length one}}
  character, parameter :: g = char(300) ! expected-error {{Bad character in CHAR function at (1)}}
  character, parameter :: q = achar(-1) ! expected-error {{Bad character in ACHAR function at (1)}}
  integer, parameter :: h = int(1.0, 3) ! expected-error {{Invalid KIND parameter of INT at (1)}}
end program errs
