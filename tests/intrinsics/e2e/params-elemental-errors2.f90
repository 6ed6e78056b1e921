program bad
  real, parameter :: b = atan2(0.0, 0.0) ! expected-error {{If first argument of ATAN2 (1) is zero, the second argument must not be zero}}
end program bad
