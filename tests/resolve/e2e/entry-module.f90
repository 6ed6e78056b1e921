! zor-args: -v
! zor-env: ZOR_DUMP=
! zor-filter: ^ZOR module created on .* from entry-module\.f90$
! A module procedure with ENTRY points.  The module file and the dump are
! written before the rewriting and show the ENTRY statements; afterwards
! the master is a module procedure entered in the module's own symbol tree,
! and the thin procedures keep the entry symbols themselves.
module counters
  implicit none
  integer :: total = 0
contains
  subroutine bump(k)
    integer, intent(in) :: k
    total = total + k
    return
    entry reset()
    total = 0
  end subroutine bump
end module counters

program use_counters
  use counters
  call bump(2)
  call reset
end program use_counters
