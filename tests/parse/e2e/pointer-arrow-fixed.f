C     In fixed form blanks inside the arrow, and a continuation between
C     its two characters, still make a pointer assignment.
      PROGRAM ARROWS
      REAL, TARGET :: T(3)
      REAL, POINTER :: Q(:)
      Q = > T
      Q =
     1> T
      END
