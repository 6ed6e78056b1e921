! More messages of the simple statements.
function exec_simple2(x) result(r)
  real :: x, r
  integer :: i
  real, pointer :: q
  return 1                       ! expected-error {{Alternate RETURN statement at (1) is only allowed within a SUBROUTINE}}
  sync memory (errmsg=)          ! expected-error {{Missing errmsg variable at (1)}}
  sync all (i)                   ! expected-error {{Syntax error in sync stat list at (1)}}
  q =>                           ! expected-error {{Missing pointer target at (1)}}
  call                           ! expected-error {{Syntax error in CALL statement at (1)}}
  continue 5                     ! expected-error {{Syntax error in CONTINUE statement at (1)}}
  assign 10 to                   ! expected-error {{Syntax error in ASSIGN statement at (1)}}
  r = x
end function exec_simple2
