! Errors in CASE statements: each statement is rejected and parsing goes
! on with the next one.
program select_match_errors
  integer :: i
  case (1)             ! expected-error {{Unexpected CASE statement at (1)}}
  sel: select case (i)
  case 1               ! expected-error {{Syntax error in CASE-specification at (1)}}
  case (1 2)           ! expected-error {{Syntax error in CASE-specification at (1)}}
  case (1, 2           ! expected-error {{Syntax error in CASE-specification at (1)}}
  case ()              ! expected-error {{Expected expression in CASE at (1)}}
  case (:)             ! expected-error {{Expected expression in CASE at (1)}}
  case (4:) other      ! expected-error {{Expected case name of 'sel' at (1)}}
  case (5) sel x       ! expected-error {{Syntax error in CASE-specification at (1)}}
  case default,        ! expected-error {{Syntax error in CASE-specification at (1)}}
  end select sel
end program select_match_errors
