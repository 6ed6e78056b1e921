! Arguments outside the domain of the function are errors.
program bad
  real, parameter :: a = asin(2.0) ! expected-error {{Argument of ASIN at (1) must be between -1 and 1}}
end program bad
