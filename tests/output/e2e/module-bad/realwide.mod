ZOR module created on Mon Jan  1 00:00:00 2024 from realwide.f90
If you edit this, you'll get what you deserve.
module-version 8
(() () () () () () () () () () () () () () () () () () () () ())

()

()

()

()

(2 'wide' 'realwide' 1 ((PARAMETER UNKNOWN-INTENT UNKNOWN-PROC UNKNOWN NONE
NONE) (REAL 4) 0 0 () (CONSTANT (REAL 4) 0 '16777216' 0 127) () () '' ()
())
)

('wide' 0 2)
