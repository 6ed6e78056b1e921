! An EQUIVALENCE may extend a COMMON block only past its end.
subroutine eq_backwards
  real :: a(4), c(4)
  common a
  equivalence (a(2), c(3))   ! expected-error {{EQUIVALENCE of 'c' at (1) extends blank COMMON backwards}}
end subroutine eq_backwards
