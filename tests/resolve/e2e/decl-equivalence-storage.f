C     EQUIVALENCE sets that give every variable one place in storage:
C     element and substring offsets, chains of sets, a set that extends
C     a COMMON block past its end, two members of one block at their own
C     distance, and subscripts that are named constants.
      PROGRAM EQSTOR
      INTEGER K
      PARAMETER (K = 2)
      REAL A(4), C(4), D(2,3), E, F(6), G(10)
      DOUBLE PRECISION X
      CHARACTER*8 S, T
      INTEGER IW(3), JW(2)
      COMMON /B1/ A
      COMMON /B2/ IW
      EQUIVALENCE (A(3), C(1)), (D(2,1), E), (E, X)
      EQUIVALENCE (S(3:4), T(1:2)), (T, S(3:))
      EQUIVALENCE (D(1,2), F(3)), (F(1), D(1,1))
      EQUIVALENCE (IW(2), JW(1)), (JW(2), IW(3))
      EQUIVALENCE (G(K), A(K))
      EQUIVALENCE (G(K+1), A(3))
      END
