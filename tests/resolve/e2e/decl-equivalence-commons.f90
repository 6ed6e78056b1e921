! EQUIVALENCE may not join two COMMON blocks, even through a third variable.
program eq_commons
  real :: a(4), b(4), c
  common /b1/ a
  common /b2/ b
  equivalence (a(1), c), (b(1), c)   ! expected-error {{EQUIVALENCE at (1) joins COMMON 'b1' and COMMON 'b2'}}
end program eq_commons
