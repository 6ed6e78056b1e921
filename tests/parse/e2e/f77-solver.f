C     Gaussian elimination with partial pivoting, FORTRAN 77 style: a
C     BLOCK DATA unit, DATA with implied DO loops, EQUIVALENCE of arrays
C     and of character substrings, READ with END= and ERR=, internal
C     files, arithmetic IF, nested labelled loops and a function.
      BLOCK DATA SETUP
      INTEGER MAXN
      PARAMETER (MAXN = 4)
      DOUBLE PRECISION A(MAXN, MAXN), B(MAXN)
      INTEGER NSIZE
      COMMON /SYSTEM/ A, B, NSIZE
      DATA ((A(I, J), I = 1, MAXN), J = 1, MAXN)
     &     / 4.0D0, 1.0D0, 0.0D0, 0.0D0,
     &       1.0D0, 4.0D0, 1.0D0, 0.0D0,
     &       0.0D0, 1.0D0, 4.0D0, 1.0D0,
     &       0.0D0, 0.0D0, 1.0D0, 4.0D0 /
      DATA B / 5.0D0, 6.0D0, 6.0D0, 5.0D0 /, NSIZE / MAXN /
      END
C
      PROGRAM SOLVER
      INTEGER MAXN
      PARAMETER (MAXN = 4)
      DOUBLE PRECISION A(MAXN, MAXN), B(MAXN), X(MAXN), FLAT(MAXN*MAXN)
      INTEGER NSIZE, I, J, INFO, IOS
      DOUBLE PRECISION RESNRM
      CHARACTER*16 LINE
      CHARACTER*4 HEAD, TAIL
      CHARACTER*8 WORD
      COMMON /SYSTEM/ A, B, NSIZE
      EQUIVALENCE (FLAT(1), X(1))
      EQUIVALENCE (WORD(1:4), HEAD), (WORD(5:8), TAIL)
      EXTERNAL RESNRM
C
C     Optional right-hand side from unit 5; any failure keeps the default.
C
      READ (5, 100, END=20, ERR=20, IOSTAT=IOS) (B(I), I = 1, NSIZE)
  100 FORMAT (4F10.0)
   20 CONTINUE
      CALL GAUSS(A, B, X, NSIZE, MAXN, INFO)
      IF (INFO) 30, 40, 30
   30 WRITE (6, 110) INFO
  110 FORMAT (' SINGULAR AT ROW', I3)
      STOP
   40 DO 50 I = 1, NSIZE
         WRITE (LINE, '(F16.8)') X(I)
         WRITE (6, 120) I, LINE
   50 CONTINUE
  120 FORMAT (1X, 'X(', I1, ') = ', A16)
      WORD = 'HEADTAIL'
      IF (HEAD .NE. 'HEAD' .OR. TAIL .NE. 'TAIL') STOP 2
      WRITE (6, 130) RESNRM(A, X, B, NSIZE, MAXN)
  130 FORMAT (1X, 'RESIDUAL NORM', 1P, E12.3)
      READ (LINE, '(F16.8)') FLAT(1)
      END
C
      SUBROUTINE GAUSS(A, B, X, N, LDA, INFO)
      INTEGER N, LDA, INFO, I, J, K, IP
      DOUBLE PRECISION A(LDA, N), B(N), X(N), T, BIG
      INFO = 0
      DO 60 K = 1, N - 1
C        Find the pivot.
         IP = K
         BIG = ABS(A(K, K))
         DO 10 I = K + 1, N
            IF (ABS(A(I, K)) .LE. BIG) GO TO 10
            BIG = ABS(A(I, K))
            IP = I
   10    CONTINUE
         IF (BIG .EQ. 0.0D0) THEN
            INFO = K
            RETURN
         END IF
         IF (IP .EQ. K) GO TO 30
         DO 20 J = 1, N
            T = A(K, J)
            A(K, J) = A(IP, J)
            A(IP, J) = T
   20    CONTINUE
         T = B(K)
         B(K) = B(IP)
         B(IP) = T
C        Eliminate below the pivot.
   30    DO 50 I = K + 1, N
            T = A(I, K) / A(K, K)
            DO 40 J = K, N
               A(I, J) = A(I, J) - T*A(K, J)
   40       CONTINUE
            B(I) = B(I) - T*B(K)
   50    CONTINUE
   60 CONTINUE
      IF (A(N, N) .EQ. 0.0D0) THEN
         INFO = N
         RETURN
      END IF
C     Back substitution.
      DO 80 I = N, 1, -1
         T = B(I)
         DO 70 J = I + 1, N
            T = T - A(I, J)*X(J)
   70    CONTINUE
         X(I) = T / A(I, I)
   80 CONTINUE
      END
C
      DOUBLE PRECISION FUNCTION RESNRM(A, X, B, N, LDA)
      INTEGER N, LDA, I, J
      DOUBLE PRECISION A(LDA, N), X(N), B(N), S
      RESNRM = 0.0D0
      DO 20 I = 1, N
         S = -B(I)
         DO 10 J = 1, N
   10    S = S + A(I, J)*X(J)
         RESNRM = MAX(RESNRM, ABS(S))
   20 CONTINUE
      RETURN
      END
