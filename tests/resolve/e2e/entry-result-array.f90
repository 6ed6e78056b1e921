! Array results with different extents cannot share storage, and an
! array cannot stand on its own: the function's own result is judged first.
function f(x)  ! expected-error {{ENTRY 'f' at (1) cannot be an array}}
  integer :: x
  real :: f(2)
  real :: e(3)
  f = x
  return
  entry e(x)
  e = x
end function f
