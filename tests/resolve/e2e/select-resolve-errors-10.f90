! Errors in the selector and the case values, found when the unit is
! resolved, also in a contained procedure.
program select_resolve_errors_10
contains
  subroutine s(c)
    character(len=*) :: c
    select case (c)
    case (1)           ! expected-error {{Expression in CASE statement at (1) must be of type CHARACTER}}
    end select
  end subroutine s
end program select_resolve_errors_10
