! A function of an intrinsic module cannot be CALLed.
subroutine probe(x)
  use ieee_arithmetic
  real, intent(in) :: x
  call ieee_is_nan(x) ! expected-error {{FUNCTION attribute conflicts with SUBROUTINE attribute in 'ieee_is_nan' at (1)}}
end subroutine probe
