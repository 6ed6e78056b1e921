! Kind selectors that fold through MERGE and other intrinsic references on
! named constants: the kind chosen is the one folded, as the errors on the
! kinds that do not exist show.
module kind_fold
  implicit none
  logical, parameter :: c9 = .true.
  integer, parameter :: kinds(2) = [4, 8]
  integer(merge(4, 3, c9)) :: k9
  integer(merge(3, 4, c9)) :: k3  ! expected-error {{Kind 3 not supported for type INTEGER at (1)}}
  integer(kind=merge(tsource=8, fsource=4, mask=.not. c9)) :: k4
  real(merge(kinds(2), 5, c9 .and. .true.)) :: r8
  real(merge(8, 5, .not. c9)) :: r5  ! expected-error {{Kind 5 not supported for type REAL at (1)}}
  complex(max(kinds(1), 2) * 2) :: z8
  logical(size(kinds) + 2) :: l4
  type t
    integer(merge(8, 4, c9)) :: comp
  end type t
contains
  integer(merge(8, 4, c9)) function f(x)
    real(merge(4, 8, c9)), intent(in) :: x
    f = int(x, kind(f))
  end function f
end module kind_fold
! zor-exit: 2
! zor-count: 0 2
