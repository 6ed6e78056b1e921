! Messages of the IF forms, EXIT, CYCLE and the GO TO forms.
program exec_if_goto
  integer :: k, x, y, z
  logical :: l
  exit                           ! expected-error {{EXIT statement at (1) is not within a loop}}
  if (l) if (l) z = 1            ! expected-error {{Syntax error in IF-clause at (1)}}
  if (l) frobnicate              ! expected-error {{Unclassifiable statement following IF-clause at (1)}}
  go to (), k                    ! expected-error {{Statement label list in GOTO at (1) cannot be empty}}
  outer: if (x) 10, 20, 30       ! expected-error {{Block label not appropriate for arithmetic IF statement at (1)}}
  inner: if (l) x = 1            ! expected-error {{Block label is not appropriate for the IF statement at (1)}}
  do
    cycle nowhere                ! expected-error {{Name 'nowhere' in CYCLE statement at (1) is not a loop name}}
  end do
  if (l x = 1                    ! expected-error {{Syntax error in IF-expression at (1)}}
  go to exec_if_goto             ! expected-error {{Expected a variable in assigned GOTO at (1)}}
10 continue
20 continue
30 continue
end program exec_if_goto
