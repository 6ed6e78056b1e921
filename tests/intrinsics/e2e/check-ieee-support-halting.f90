! IEEE_SUPPORT_HALTING has only the FLAG: its check must not read a second
! argument.
program p
  use, intrinsic :: ieee_arithmetic
  implicit none
  logical :: l
  l = ieee_support_halting(ieee_overflow)
  l = ieee_support_halting(ieee_invalid) .and. ieee_support_flag(ieee_underflow, 1.0)
  l = ieee_support_halting(1.0) ! expected-error {{'flag' argument of 'ieee_support_halting' intrinsic at (1) must be intrinsic TYPE(IEEE_FLAG)}}
  print *, l
end program p
