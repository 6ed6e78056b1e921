! Errors in the selector and the case values, found when the unit is
! resolved; a failing SELECT ends the resolution of its unit, so each
! construct has a file of its own.
program select_resolve_errors_3
  integer :: i, arr(3)
  integer(1) :: i1
  real :: x
  logical :: l
  complex :: z
  select case (arr)    ! expected-error {{Argument of SELECT statement at (1) must be a scalar expression}}
  case (1)
  end select
end program select_resolve_errors_3
