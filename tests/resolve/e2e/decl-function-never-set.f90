! A function whose value is never defined gets warning 139; a value set by
! assignment, through its RESULT variable, or as an actual argument counts.
function never(x)      ! expected-warning 139 {{Value of function 'never' at (1) is never set}}
  real :: x, never
  x = 2.0
end function never

function direct(x)
  real :: x, direct
  direct = x
end function direct

function through(x) result(r)
  real :: x, r
  r = x
end function through

function by_call(x)
  real :: x, by_call
  call fill(by_call, x)
end function by_call
