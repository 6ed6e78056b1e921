C     Older FORTRAN habits: IMPLICIT statements, statement functions,
C     CHARACTER*(*) dummies, assumed-size arrays, shared DO termination
C     statements, computed GO TO,
C     DOUBLE PRECISION and COMPLEX arithmetic, INTRINSIC/EXTERNAL names
C     passed as arguments, SAVE and DATA with repeat counts.
      PROGRAM LEGACY
      IMPLICIT REAL*8 (A-H, O-Z), INTEGER (I-N)
      PARAMETER (NX = 5, PI = 3.141592653589793D0)
      DIMENSION X(NX), Y(NX)
      COMPLEX*16 Z, ZS
      CHARACTER*12 MSG
      LOGICAL LDONE
      INTRINSIC DSIN, DCOS
      EXTERNAL TRAPZ
      SQ(T) = T * T
      HYP(U, V) = SQRT(SQ(U) + SQ(V))
      DATA X / NX*0.0D0 /, LDONE / .FALSE. /
      DO 10 I = 1, NX
         X(I) = DBLE(I - 1) * PI / DBLE(NX - 1)
   10 CONTINUE
      DO 20 I = 1, NX
      DO 20 J = 1, 2
         Y(I) = Y(I) + SQ(X(I)) / DBLE(J)
   20 CONTINUE
      ZS = (0.0D0, 0.0D0)
      DO 30 K = 1, NX
         Z = DCMPLX(DCOS(X(K)), DSIN(X(K)))
         ZS = ZS + Z * CONJG(Z)
   30 CONTINUE
      S1 = TRAPZ(DSIN, 0.0D0, PI, 64)
      S2 = TRAPZ(DCOS, 0.0D0, PI, 64)
      CALL LABEL(MSG, 'HYP')
      WRITE (*, 100) MSG, HYP(3.0D0, 4.0D0), S1, S2, DBLE(ZS)
  100 FORMAT (1X, A, 4F12.6)
      KASE = 2
      GO TO (40, 50, 60), KASE
   40 WRITE (*, *) 'CASE 1'
      GO TO 70
   50 WRITE (*, *) 'CASE 2'
      GO TO 70
   60 WRITE (*, *) 'CASE 3'
   70 LDONE = .TRUE.
      CALL ACCUM(Y, NX, TOTAL)
      CALL ACCUM(Y, NX, TOTAL)
      IF (LDONE) WRITE (*, '(A, F10.3)') ' TOTAL ', TOTAL
      END

      DOUBLE PRECISION FUNCTION TRAPZ(F, A, B, N)
      DOUBLE PRECISION F, A, B, H
      EXTERNAL F
      H = (B - A) / N
      TRAPZ = 0.5D0 * (F(A) + F(B))
      DO 10 I = 1, N - 1
         TRAPZ = TRAPZ + F(A + I * H)
   10 CONTINUE
      TRAPZ = TRAPZ * H
      END

      SUBROUTINE LABEL(S, PREFIX)
      CHARACTER*(*) S, PREFIX
      INTEGER L
      L = LEN(PREFIX)
      S = PREFIX // ':'
      IF (L .GT. LEN(S)) S = '?'
      END

      SUBROUTINE ACCUM(V, N, T)
      DOUBLE PRECISION V(*), T, RUN
      SAVE RUN, NCALL
      DATA RUN, NCALL / 0.0D0, 0 /
      NCALL = NCALL + 1
      DO 10 I = 1, N
         RUN = RUN + V(I)
   10 CONTINUE
      T = RUN / NCALL
      END
C zor-env: ZOR_DUMP=
