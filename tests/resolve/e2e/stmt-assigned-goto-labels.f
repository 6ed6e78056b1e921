C     THE LABELS OF AN ASSIGNED GO TO LIST MUST BE DEFINED, LIKE ANY
C     BRANCH TARGET.
      SUBROUTINE AGL(K)
      INTEGER K, L
      ASSIGN 10 TO L
      IF (K .GT. 0) ASSIGN 20 TO L
      GO TO L, (10, 20, 30)
C     expected-error@-1 {{Label 30 referenced at (1) is never defined}}
   10 K = 1
   20 K = K + 1
      END
