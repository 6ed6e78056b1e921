! A POINTER entry of a function whose result is no pointer.
function f(x)
  integer :: x
  real :: f
  real, pointer :: e  ! expected-error {{ENTRY 'e' at (1) cannot be a POINTER}}
  f = x
  return
  entry e(x)
  nullify (e)
end function f
