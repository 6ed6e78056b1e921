C     Two members of one COMMON block equivalenced at a distance other
C     than their distance in the block.
      SUBROUTINE EQORD
      DOUBLE PRECISION W(9)
      INTEGER IW(3)
      COMMON /WORK/ W, IW
      EQUIVALENCE (W(1), IW(1))
C     expected-error@-1 {{EQUIVALENCE of 'w' and 'iw' at (1) does not match their order in COMMON 'work'}}
      END
