! Inside a function, its own name followed by a dummy list and '=' is no
! statement function: the function already has its dummies.  (This used to
! be taken as one, silently, and the function's dummy list was lost.)
function ramp(v)
  real :: v
  ramp(v) = 2 * v  ! expected-error {{Unexpected array reference at (1)}}
end function
