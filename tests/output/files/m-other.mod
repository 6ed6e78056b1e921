ZOR module created on Thu Jan  1 00:00:00 2026 from old.f90
If you edit this, you'll get what you deserve.
module-version 8
(() () () () () () () () () () () () () () () () () () () () ())

()

()

()

()

(2 'answer' 'm' 1 ((PARAMETER UNKNOWN-INTENT UNKNOWN-PROC UNKNOWN NONE
NONE) (INTEGER 4) 0 0 () (CONSTANT (INTEGER 4) 0 '41') () () '' () ())
3 'm' 'm' 1 ((MODULE UNKNOWN-INTENT UNKNOWN-PROC UNKNOWN NONE NONE) (
UNKNOWN) 0 0 () () () '' () ())
)

('answer' 0 2 'm' 0 3)

