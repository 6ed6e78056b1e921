C     A FORTRAN 77 style program: COMMON blocks, DATA, EQUIVALENCE,
C     statement functions, computed GO TO, arithmetic IF and ENTRY.
      PROGRAM STATS
      INTEGER N, I
      PARAMETER (N = 8)
      REAL X(N), XMEAN, XVAR
      COMMON /WORK/ X
      DOUBLE PRECISION ACC
      INTEGER ICOUNT
      COMMON /TOTALS/ ACC, ICOUNT
      DATA X /1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0/
      DATA ACC, ICOUNT /0.0D0, 0/
      CALL MEAN(N, XMEAN)
      CALL VARNCE(N, XMEAN, XVAR)
      WRITE (*, 100) XMEAN, XVAR
  100 FORMAT (1X, 'MEAN =', F8.3, '  VARIANCE =', F8.3)
      DO 10 I = 1, 3
         CALL PICK(I)
   10 CONTINUE
      CALL RESET
      CALL ADDUP(2.5)
      WRITE (*, '(1X, I3, F8.2)') ICOUNT, ACC
      END

      SUBROUTINE MEAN(N, XM)
      INTEGER N, I
      REAL XM, X(8)
      COMMON /WORK/ X
      XM = 0.0
      DO 20 I = 1, N
         XM = XM + X(I)
   20 CONTINUE
      XM = XM / REAL(N)
      RETURN
      END

      SUBROUTINE VARNCE(N, XM, V)
      INTEGER N, I
      REAL XM, V, X(8), SQ, T
      COMMON /WORK/ X
      SQ(T) = T * T
      V = 0.0
      DO 30 I = 1, N
         V = V + SQ(X(I) - XM)
   30 CONTINUE
      IF (N - 1) 40, 40, 50
   40 V = 0.0
      RETURN
   50 V = V / REAL(N - 1)
      RETURN
      END

      SUBROUTINE PICK(K)
      INTEGER K
      GO TO (1, 2, 3), K
    1 WRITE (*, *) 'ONE'
      GO TO 9
    2 WRITE (*, *) 'TWO'
      GO TO 9
    3 WRITE (*, *) 'THREE'
    9 CONTINUE
      RETURN
      END

      SUBROUTINE ADDUP(V)
      REAL V
      DOUBLE PRECISION ACC
      INTEGER ICOUNT
      COMMON /TOTALS/ ACC, ICOUNT
      ACC = ACC + V
      ICOUNT = ICOUNT + 1
      RETURN
      ENTRY RESET
      ACC = 0.0D0
      ICOUNT = 0
      RETURN
      END

      BLOCK DATA INIT
      INTEGER IBITS(2)
      REAL RBITS(2)
      EQUIVALENCE (IBITS(1), RBITS(1))
      COMMON /FLAGS/ IBITS
      DATA IBITS /0, 1/
      END
C zor-env: ZOR_DUMP=
