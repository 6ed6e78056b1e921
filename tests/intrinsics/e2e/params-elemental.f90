! zor-args: -v
! Elementary functions of real constants fold, correctly rounded to the
! argument's kind: 4*atan(1.0) is REAL(4) pi, log10(1000.0_8) exactly 3.
program elem
  implicit none
  real, parameter :: pi = 4.0 * atan(1.0)
  real(8), parameter :: r2 = sqrt(2.0_8)
  real, parameter :: e = exp(1.0)
  real(8), parameter :: l = log10(1000.0_8)
  real, parameter :: h = atan2(1.0, -1.0)
end program elem
