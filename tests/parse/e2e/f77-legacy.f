C     Older FORTRAN 77 forms, still accepted: ASSIGN and assigned GO TO,
C     alternate returns, PAUSE, blanks inside keywords and names, an
C     arithmetic IF with shared labels, a DO loop whose variable is
C     spelled without blanks, Hollerith text with blanks, END FILE.
      PROGRAM LEGACY
      INTEGER K, ITARG, I, J
      REAL X
      CHARACTER*12 MSG
      COMMON // X
      X = 2.5
      ASSIGN 20 TO ITARG
      GO TO ITARG, (10, 20)
   10 STOP 'NOT HERE'
   20 CONTINUE
      CALL CHECK(X, *30, *40)
      GO TO 50
   30 WRITE (6, 100)
      GO TO 50
   40 WRITE (6, 110)
   50 CONTINUE
      DO15I=1,3
         IF (I - 2) 60, 70, 60
   60    K = I
         GO TO 15
   70    K = -I
   15 CONTINUE
      D O 80 J = 1, 2
         MSG = 'PASS'
   80 CONTINUE
      GOTO 90
   90 PRINT 120, K, MSG
      OPEN (UNIT=9, STATUS='SCRATCH')
      WRITE (9, 120) K, MSG
      END FILE 9
      REWIND 9
      READ (9, 120, END=95) K, MSG
   95 CLOSE (9)
      PAUSE
      STOP
  100 FORMAT (14H FIRST RETURN )
  110 FORMAT (1X, 13HSECOND RETURN)
  120 FORMAT (1X, I4, 2X, A)
      END
C
      SUBROUTINE CHECK(Y, *, *)
      REAL Y
      IF (Y .LT. 0.0) RETURN 1
      IF (Y .GT. 1.0) RETURN 2
      RETURN
      END
