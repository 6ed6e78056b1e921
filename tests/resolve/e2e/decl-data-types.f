C     In fixed form too a LOGICAL value cannot go to an INTEGER element,
C     while a Hollerith constant may.
      PROGRAM DTYPES
      INTEGER I, J
      DATA J /4HABCD/
      DATA I /.TRUE./
C     expected-error@-1 {{Incompatible types in DATA statement at (1); attempted conversion of LOGICAL(4) to INTEGER(4)}}
      END
