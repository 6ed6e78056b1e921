! A type declaration with an initializer for the name of a statement
! function replaces the function's expression with the value; the
! expression the function had is freed once, when the declaration is
! committed.
program p
  g() = 1.0
  real :: g = 0.0
  real :: x
  h(x) = x + 1.0
  real :: h = 2.0
  print *, g(), h(3.0)
end program p
! zor-exit: 0
! zor-count: 0 0
