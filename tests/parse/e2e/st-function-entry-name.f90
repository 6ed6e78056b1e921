! An ENTRY named like a statement function defined before it: the ENTRY
! statement's empty dummy list replaces the statement function's, which is
! freed (it was left behind).
function p(v) ! expected-warning 139 {{Value of function 'p' at (1) is never set}}
  steps(i) = (2) ! expected-error {{ENTRY 'steps' at (1) cannot have an initial value}}
  entry steps()
end function p
