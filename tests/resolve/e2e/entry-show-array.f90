! zor-args: -v
! An array-valued function with ENTRY points: the master's result dummy
! is a deferred-shape POINTER, and every CASE block, entry point 0's
! included, allocates it with the bounds of that entry point's result
! before jumping to its ENTRY statement.  Each thin procedure passes its
! result with its descriptor; a dummy array keeps its shape.  (The bodies
! set elements one by one: nothing here is for the scalarizer.)
function ramp(n, v)
  integer :: n, i
  real :: v(:)
  real :: ramp(n), steps(n), level(n)
  do i = 1, n
    ramp(i) = v(1) * i
  end do
  return
  entry steps(n, v)
  do i = 1, n
    steps(i) = v(2)
  end do
  return
  entry level(n)
  do i = 1, n
    level(i) = 0
  end do
end function ramp
