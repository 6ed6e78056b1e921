! Errors and warnings found while folding the numeric and elementary
! functions in named constants.
program numerrs
  real, parameter :: a = acos(1.5) ! expected-error {{Argument of ACOS at (1) must be between -1 and 1}}
  real, parameter :: b = asin(-2.0) ! expected-error {{Argument of ASIN at (1) must be between -1 and 1}}
  real, parameter :: c = atan2(0.0, 0.0) ! expected-error {{If first argument of ATAN2 (1) is zero, the second argument must not be zero}}
  real, parameter :: d = nearest(1.0, 0.0) ! expected-error {{S argument of NEAREST at (1) cannot be zero}}
  real, parameter :: e = scale(1.0, 2_8**40) ! expected-error {{EXPONENT argument too large at (1)}}
  real, parameter :: f = set_exponent(1.0, 2_8**40) ! expected-error {{EXPONENT argument is too large at (1)}}
  integer, parameter :: g = floor(1.0, 3) ! expected-error {{Invalid kind for INTEGER at (1)}}
  complex, parameter :: z = exp((100.0, 0.0)) ! expected-warning 128 {{Arithmetic overflow at (1)}}
end program numerrs
