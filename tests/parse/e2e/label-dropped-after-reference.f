C     A label referenced by an earlier statement stays when a later
C     label field with the same number is ignored.
      PROGRAM P
      INTEGER X
C     expected-error@+1 {{Label 20 referenced at (1) is never defined}}
      READ (*, *, END=20) X
C     expected-warning@+1 107 {{Statement label in blank line will be ignored at (1)}}
   20
      X = 1
      END
C     zor-exit: 2
C     zor-count: 1 1
