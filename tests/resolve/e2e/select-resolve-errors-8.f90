! Errors in the selector and the case values, found when the unit is
! resolved; a failing SELECT ends the resolution of its unit, so each
! construct has a file of its own.
program select_resolve_errors_8
  integer :: i, arr(3)
  integer(1) :: i1
  real :: x
  logical :: l
  complex :: z
  select case (l)
  case (.false.)
  case (.true.:)       ! expected-error {{Logical range in CASE statement at (1) is not allowed}}
  end select
end program select_resolve_errors_8
