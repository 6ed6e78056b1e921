! Errors in the selector and the case values, found when the unit is
! resolved; a failing SELECT ends the resolution of its unit, so each
! construct has a file of its own.
program select_resolve_errors_9
  integer :: i, arr(3)
  integer(1) :: i1
  real :: x
  logical :: l
  complex :: z
  go to (10, 10), x    ! expected-error {{Selection expression in COMPUTED GOTO statement at (1) must be a scalar integer expression}}
10 continue
end program select_resolve_errors_9
