! A rejected FUNCTION statement leaves its body to a main program.
function f(x) result(f)        ! expected-error {{RESULT variable at (1) must be different than function name}}
  real :: x
end function f                 ! expected-error {{Expecting END PROGRAM statement at (1)}}
end
