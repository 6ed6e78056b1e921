! zor-args: -v
! Named constants folded through the rounding, model and complex
! elementary functions.
program numvals
  integer, parameter :: i1 = floor(-2.5) * 10 + ceiling(2.1)
  integer, parameter :: i2 = dim(5, 3) + sign(4, -1)
  integer, parameter :: i3 = exponent(8.0)
  real, parameter :: a1 = aint(-2.7) + anint(2.5)
  real, parameter :: f1 = fraction(3.0)
  real, parameter :: s1 = scale(1.5, 3)
  real, parameter :: n1 = nearest(1.0, -1.0)
  real, parameter :: r1 = aimag(sin((0.0, 1.0)))
  real, parameter :: r2 = atan2(-0.0, -1.0)
  double precision, parameter :: d1 = dprod(3.0, 4.0)
  complex, parameter :: z1 = sqrt((-3.0, -4.0))
  complex, parameter :: z2 = conjg((1.0, 2.0)) * exp((0.0, 0.0))
  complex(8), parameter :: z3 = zsqrt((-5.0d0, 12.0d0))
end program numvals
