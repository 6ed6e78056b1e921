! Errors in the selector and the case values, found when the unit is
! resolved; a failing SELECT ends the resolution of its unit, so each
! construct has a file of its own.
program select_resolve_errors_4
  integer :: i, arr(3)
  integer(1) :: i1
  real :: x
  logical :: l
  complex :: z
  select case (i)
  case (1)
  case ([2, 3])        ! expected-error {{Expression in CASE statement at (1) must be a constant}}
  case ('a')
  end select
end program select_resolve_errors_4
