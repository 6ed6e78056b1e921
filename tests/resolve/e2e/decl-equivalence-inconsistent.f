C     Two sets that put one array at two places.
      PROGRAM EQINC
      REAL A(4), B(4)
      EQUIVALENCE (A(1), B(1))
      EQUIVALENCE (A(2), B(1))
C     expected-error@-1 {{Inconsistent equivalence rules involving 'a' at (1) and 'b' at (2)}}
      END
