ZOR module created on Mon Jan  1 00:00:00 2024 from shared.f90
If you edit this, you'll get what you deserve.
module-version 8
(() () () () () () () () () () () () () () () () () () () () ())

()

()

()

()

(2 'f' 'shared' 1 ((PROCEDURE UNKNOWN-INTENT UNKNOWN-PROC BODY NONE NONE
FUNCTION) (INTEGER 4) 4 0 () () () '' () ())
3 'g' 'shared' 1 ((PROCEDURE UNKNOWN-INTENT UNKNOWN-PROC BODY NONE NONE
FUNCTION) (INTEGER 4) 4 0 () () () '' () ())
5 'shared' 'shared' 1 ((MODULE UNKNOWN-INTENT UNKNOWN-PROC UNKNOWN NONE
NONE) (UNKNOWN) 0 0 () () () '' () ())
)

('f' 0 2 'g' 0 3 'shared' 0 5)
