! zor-args: -v
! The module file describes what a USE may see: intrinsic procedures that
! the module only references (in named constants and initialisers) and
! PRIVATE generic names, whichever statement comes first, are
! not visible names, so a program that USEs the module may declare
! variables of those names.
module visibility
  implicit none
  integer, parameter :: ik = selected_int_kind(9)
  integer, parameter :: rk = kind(1.0d0)
  integer, parameter :: sk = selected_real_kind(6, 37)
  real(rk), parameter :: big = huge(1.0_rk)
  integer, pointer :: ptr => null()
  private :: before
  interface before
    module procedure g1
  end interface before
  interface after
    module procedure g2
  end interface after
  private after
contains
  subroutine g1(x)
    integer, intent(in) :: x
  end subroutine g1
  subroutine g2(x)
    real, intent(in) :: x
  end subroutine g2
end module visibility

program use_visibility
  use visibility
  implicit none
  integer :: kind, selected_int_kind, selected_real_kind, huge, null
  integer :: before, after
  kind = ik
  selected_int_kind = rk
  selected_real_kind = sk
  huge = int(big / big)
  null = 0
  before = 1
  after = 2
  call g1(before)
end program use_visibility
! zor-exit: 0
! zor-count: 0 0
