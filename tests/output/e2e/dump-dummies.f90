! zor-env: ZOR_DUMP=
! Dummy arguments and locals that no statement gives a flavor are variables
! by the time the unit is dumped, and so are bare names passed as actual
! arguments.
subroutine scale(a, n, s)
  integer :: n, unused
  real :: a(n), s
  a = 2 * a
  s = abs(s) + max(s, a(1))
  call report(a, n)
end subroutine scale
