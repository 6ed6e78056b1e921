! zor-args: -v
! Named constants whose values are references that no folder evaluates:
! each keeps a call whose result type, kind and run-time routine come from
! the intrinsic's resolver, so the value can take part in arithmetic and
! be converted to the constant's type.  BESJN's order is passed at the
! first integer kind.
module m
  real(8), parameter :: g = gamma(2.0d0)
  real, parameter :: h = erf(1.0) + 1.0
  real(8), parameter :: b = besjn(2_8, 1.0d0)
  logical, parameter :: q = is_iostat_end(-1_8)
  logical, parameter :: r = isnan(1.0d0)
end module m
