! The same with an empty dummy list.
function ramp(v)
  real :: v
  ramp() = 2 * v  ! expected-error {{Unexpected array reference at (1)}}
end function
