C     FORTRAN 77 numerical code: Gaussian elimination with partial
C     pivoting, COMMON blocks, EQUIVALENCE, DATA, implicit typing,
C     EXTERNAL functions as arguments, arithmetic IF, assumed-size arrays.
      PROGRAM LINSYS
      IMPLICIT DOUBLE PRECISION (A-H, O-Z)
      PARAMETER (NMAX = 10)
      DIMENSION A(NMAX,NMAX), B(NMAX), X(NMAX), IPIV(NMAX)
      COMMON /CTRL/ TOL, MAXIT, IVERB
      COMMON /WORK/ W(NMAX*NMAX), IW(NMAX)
      DOUBLE PRECISION WORK2(2*NMAX)
      INTEGER IWORK(4*NMAX)
      EQUIVALENCE (WORK2(1), IWORK(1))
      CHARACTER*8 TITLE
      LOGICAL OK
      EXTERNAL FTEST
      DATA TITLE /'LINSYS  '/
      DATA ((A(I,J), I = 1, 3), J = 1, 3) / 4.D0, 2*1.D0, 1.D0, 3.D0,
     &     1.D0, 2*0.5D0, 2.D0 /
      DATA B(1), B(2), B(3) / 1.D0, 2.D0, 3.D0 /
      N = 3
      TOL = 1.D-12
      MAXIT = 50
      IVERB = 1
      CALL GAUSS(A, NMAX, N, B, X, IPIV, OK)
      IF (.NOT. OK) GO TO 900
      WRITE (*, 100) TITLE, (X(I), I = 1, N)
  100 FORMAT (1X, A8, ': ', 3F12.6)
      ROOT = BISECT(FTEST, 0.D0, 2.D0, TOL)
      WRITE (*, '(1X, A, F12.8)') 'ROOT = ', ROOT
      CALL FILLW(N)
      STOP
  900 WRITE (*, *) 'SINGULAR MATRIX'
      END

      SUBROUTINE GAUSS(A, LDA, N, B, X, IPIV, OK)
      IMPLICIT DOUBLE PRECISION (A-H, O-Z)
      DIMENSION A(LDA,*), B(*), X(*), IPIV(*)
      LOGICAL OK
      COMMON /CTRL/ TOL, MAXIT, IVERB
      OK = .TRUE.
      DO 50 K = 1, N
         IP = K
         PMAX = ABS(A(K,K))
         DO 10 I = K + 1, N
            IF (ABS(A(I,K)) .LE. PMAX) GO TO 10
            IP = I
            PMAX = ABS(A(I,K))
   10    CONTINUE
         IPIV(K) = IP
         IF (PMAX - TOL) 20, 20, 30
   20    OK = .FALSE.
         RETURN
   30    IF (IP .EQ. K) GO TO 35
         DO 32 J = 1, N
            T = A(K,J)
            A(K,J) = A(IP,J)
            A(IP,J) = T
   32    CONTINUE
         T = B(K)
         B(K) = B(IP)
         B(IP) = T
   35    DO 40 I = K + 1, N
            F = A(I,K) / A(K,K)
            DO 38 J = K, N
               A(I,J) = A(I,J) - F * A(K,J)
   38       CONTINUE
            B(I) = B(I) - F * B(K)
   40    CONTINUE
   50 CONTINUE
      DO 70 I = N, 1, -1
         S = B(I)
         DO 60 J = I + 1, N
            S = S - A(I,J) * X(J)
   60    CONTINUE
         X(I) = S / A(I,I)
   70 CONTINUE
      END

      DOUBLE PRECISION FUNCTION BISECT(F, A, B, TOL)
      DOUBLE PRECISION F, A, B, TOL, XL, XR, XM, FL, FM
      EXTERNAL F
      XL = A
      XR = B
      FL = F(XL)
      DO 10 ITER = 1, 200
         XM = 0.5D0 * (XL + XR)
         FM = F(XM)
         IF (FL * FM .LE. 0.D0) THEN
            XR = XM
         ELSE
            XL = XM
            FL = FM
         END IF
         IF (XR - XL .LT. TOL) GO TO 20
   10 CONTINUE
   20 BISECT = 0.5D0 * (XL + XR)
      END

      DOUBLE PRECISION FUNCTION FTEST(X)
      DOUBLE PRECISION X
      FTEST = X**3 - 2.D0*X - 1.D0
      END

      SUBROUTINE FILLW(N)
      PARAMETER (NMAX = 10)
      DOUBLE PRECISION W
      COMMON /WORK/ W(NMAX*NMAX), IW(NMAX)
      REAL R(2)
      DOUBLE PRECISION D
      EQUIVALENCE (R(1), D)
      SAVE ICALL
      DATA ICALL /0/
      ICALL = ICALL + 1
      D = 1.D0
      DO 10 I = 1, N*N
         W(I) = DBLE(I) + D
   10 CONTINUE
      DO 20 I = 1, N
         IW(I) = MOD(I * ICALL, 7)
   20 CONTINUE
      IF (R(1) .EQ. 0.0) WRITE (*, *) 'LOW WORD ZERO'
      END

      BLOCK DATA INIT
      COMMON /CTRL/ TOL, MAXIT, IVERB
      DOUBLE PRECISION TOL
      DATA TOL, MAXIT, IVERB / 1.D-10, 100, 0 /
      END
C zor-env: ZOR_DUMP=
