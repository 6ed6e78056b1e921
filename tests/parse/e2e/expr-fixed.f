! Literals in fixed form: blanks inside numbers are ignored, a
! Hollerith constant counts its blanks.
      PROGRAM FIX
      X = 1 . 5 E 0 + 2 . D 0
      L = 1.EQ.2 .OR. 1 .LT. 2
      C = 4HAB D
      I = - 2 ** 2
     &    + 1
      Y = 1.E
! expected-error@-1 {{Missing exponent in real number at (1)}}
      END
