C     A small statistics package in the style of FORTRAN 77: labelled DO
C     loops that share their terminal statement, arithmetic and computed
C     GO TO, COMMON and EQUIVALENCE, DATA, FORMAT statements with
C     Hollerith and repeated groups, and a subroutine with an ENTRY.
      PROGRAM STATS
      INTEGER N, I, J, K, MODE, NBIN
      PARAMETER (N = 20, NBIN = 5)
      REAL X(N), Y(N), XMEAN, YMEAN, SXX, SXY, SLOPE, RESID
      REAL HIST(NBIN), WORK(2*N)
      INTEGER IHIST(NBIN)
      DOUBLE PRECISION TOTAL
      CHARACTER*8 TITLE
      LOGICAL DONE
      COMMON /DATA1/ X, Y
      COMMON /COUNTS/ TOTAL, IHIST
      EQUIVALENCE (WORK(1), HIST(1))
      DATA TITLE /'STATS   '/, DONE /.FALSE./
      DATA IHIST /NBIN*0/, TOTAL /0.0D0/
C
C     Fill the samples.
C
      DO 10 I = 1, N
         X(I) = REAL(I)
         Y(I) = 2.0*X(I) + 1.0 + 0.01*REAL(MOD(I, 3))
   10 CONTINUE
C
C     Means, then the sums of squares.
C
      XMEAN = 0.0
      YMEAN = 0.0
      DO 20 I = 1, N
         XMEAN = XMEAN + X(I)
         YMEAN = YMEAN + Y(I)
   20 CONTINUE
      XMEAN = XMEAN / N
      YMEAN = YMEAN / N
      SXX = 0.0
      SXY = 0.0
      DO 30 I = 1, N
         SXX = SXX + (X(I) - XMEAN)**2
         SXY = SXY + (X(I) - XMEAN)*(Y(I) - YMEAN)
   30 CONTINUE
      IF (SXX) 900, 900, 40
   40 SLOPE = SXY / SXX
      WRITE (6, 100) TITLE, XMEAN, YMEAN, SLOPE
  100 FORMAT (1X, A8, 3(2X, F10.4))
C
C     A matrix of residual counts: the two loops end on one statement.
C
      DO 50 I = 1, NBIN
         DO 50 J = 1, N
            RESID = Y(J) - (YMEAN + SLOPE*(X(J) - XMEAN))
            IF (ABS(RESID) .GT. 0.001*I) GO TO 50
            IHIST(I) = IHIST(I) + 1
   50 CONTINUE
      DO 60 K = 1, NBIN
         HIST(K) = REAL(IHIST(K)) / REAL(N)
         TOTAL = TOTAL + DBLE(HIST(K))
   60 CONTINUE
      WRITE (6, 110) (K, IHIST(K), HIST(K), K = 1, NBIN)
  110 FORMAT (1X, 5HBIN  , I2, 2X, I4, 2X, F6.3)
C
C     Pick a report by a computed GO TO.
C
      MODE = 2
      GO TO (200, 210, 220), MODE
  200 WRITE (6, 120)
  120 FORMAT (1X, 'MODE ONE')
      GO TO 300
  210 CALL REPORT(X, N, 1)
      GO TO 300
  220 CALL SUMMRY(N)
  300 CONTINUE
      CALL RESET
      IF (.NOT. DONE) WRITE (6, 130) TOTAL
  130 FORMAT (1X, 'TOTAL = ', D14.6 / 1X, 10('-'))
      STOP
  900 WRITE (6, 140)
  140 FORMAT (' DEGENERATE DATA')
      STOP 1
      END
C
C     Prints every K-th element of A.
C
      SUBROUTINE REPORT(A, M, K)
      INTEGER M, K, I, L
      REAL A(M)
      IF (K .LE. 0) RETURN
      L = 0
      DO 10 I = 1, M, K
         L = L + 1
         IF (MOD(L, 4) .EQ. 0) THEN
            WRITE (6, 100) I, A(I)
         ELSE IF (MOD(L, 4) .EQ. 1) THEN
            WRITE (6, 110) I, A(I)
         ELSE
            WRITE (6, 120) A(I)
         END IF
   10 CONTINUE
  100 FORMAT (1X, I3, E12.4)
  110 FORMAT (1X, I3, G12.4)
  120 FORMAT (1X, 3X, F12.4)
      RETURN
      END
C
C     Clears the counts; SUMMRY is an entry that prints them first.
C
      SUBROUTINE RESET
      INTEGER NBIN
      PARAMETER (NBIN = 5)
      INTEGER IHIST(NBIN), I, N
      DOUBLE PRECISION TOTAL
      COMMON /COUNTS/ TOTAL, IHIST
      DO 10 I = 1, NBIN
         IHIST(I) = 0
   10 CONTINUE
      TOTAL = 0.0D0
      RETURN
      ENTRY SUMMRY(N)
      WRITE (6, 100) N, (IHIST(I), I = 1, NBIN)
  100 FORMAT (1X, 'N =', I5 / (1X, 5I6))
      RETURN
      END
