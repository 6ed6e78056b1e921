C     Below the lower bound, through a subscript computed from the
C     iterator.
      SUBROUTINE DBELOW
      REAL A(0:4)
      INTEGER I
      DATA (A(I - 2), I = 1, 3) / 3*0.0 /
C     expected-error@-1 {{Data element below array lower bound at (1)}}
      END
