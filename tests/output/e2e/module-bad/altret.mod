ZOR module created on Mon Jan  1 00:00:00 2024 from altret.f90
If you edit this, you'll get what you deserve.
module-version 8
(() () () () () () () () () () () () () () () () () () () () ())

()

()

()

()

(2 'v' 'altret' 1 ((VARIABLE UNKNOWN-INTENT UNKNOWN-PROC UNKNOWN NONE NONE
DIMENSION) (REAL 8) 0 0 () (1 EXPLICIT (CONSTANT (INTEGER 4) 0 '1')
(FUNCTION (INTEGER 4) 0 3 (('' 1 ())) '_zor_size' 0 'size')) () '' () ())
3 'size' '(intrinsic)' 4 ((PROCEDURE UNKNOWN-INTENT INTRINSIC-PROC
UNKNOWN NONE NONE FUNCTION INVOKED) (UNKNOWN) 0 0 () () () '' () ())
)

('v' 0 2)
