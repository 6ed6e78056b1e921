! A variable and a constructor without an implied DO.
subroutine ecc2()
  real :: v(4)
  v = 1.0
  v = v - [1.0, 2.0] ! expected-error {{SUBTRACTION operation at (1) has different shape on dimension 1 (4/2)}}
end subroutine ecc2
