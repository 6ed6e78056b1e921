ZOR module created on Mon Jan  1 00:00:00 2024 from paren.f90
If you edit this, you'll get what you deserve.
module-version 8
(() () () () () () () () () () () () () () () () () () () (2) ())

()

()

()

()

(2 'k' 'paren' 1 ((PARAMETER UNKNOWN-INTENT UNKNOWN-PROC UNKNOWN NONE
NONE) (INTEGER 4) 0 0 () (CONSTANT (INTEGER 4) 0 '1') () () '' () ())
)

('k' 0 2)
