! zor-env: ZOR_DUMP=
! Dummy arguments and locals that no statement gives a flavor are variables
! by the time the unit is dumped.
subroutine scale(a, n)
  integer :: n, unused
  real :: a(n)
  a = 2 * a
end subroutine scale
