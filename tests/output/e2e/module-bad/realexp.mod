ZOR module created on Mon Jan  1 00:00:00 2024 from realexp.f90
If you edit this, you'll get what you deserve.
module-version 8
(() () () () () () () () () () () () () () () () () () () () ())

()

()

()

()

(2 'big' 'realexp' 1 ((PARAMETER UNKNOWN-INTENT UNKNOWN-PROC UNKNOWN NONE
NONE) (REAL 8) 0 0 () (CONSTANT (REAL 8) 0 '4503599627370496' 0 20000046)
() () '' () ())
)

('big' 0 2)
