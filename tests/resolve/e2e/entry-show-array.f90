! zor-args: -v
! An array-valued function with ENTRY points: the master's result dummy
! is a deferred-shape POINTER, and every CASE block, entry point 0's
! included, allocates it with the bounds of that entry point's result
! before jumping to its ENTRY statement.  Each thin procedure passes its
! result with its descriptor; a dummy array keeps its shape.
function ramp(n, v)
  integer :: n
  real :: v(:)
  real :: ramp(n), steps(n), level(n)
  ramp = v(1)
  return
  entry steps(n, v)
  steps = v(2)
  return
  entry level(n)
  level = 0
end function ramp
