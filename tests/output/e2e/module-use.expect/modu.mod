ZOR module created on Mon Jan  1 00:00:00 2024 from module-use.f90
If you edit this, you'll get what you deserve.
module-version 8
(() () () () () () () () () () () () () () () () () () () () ())

()

()

()

()

(2 'n' 'modu' 1 ((PARAMETER UNKNOWN-INTENT UNKNOWN-PROC UNKNOWN NONE
NONE) (INTEGER 4) 0 0 () (CONSTANT (INTEGER 4) 0 '7') () () '' () ())
3 'pair' 'modu' 1 ((DERIVED UNKNOWN-INTENT UNKNOWN-PROC UNKNOWN NONE
NONE) (UNKNOWN) 0 0 () () () '' ((4 'a' (DERIVED 5) () () 0 0 0 ()))
PUBLIC ())
6 'q' 'modu' 1 ((PARAMETER UNKNOWN-INTENT UNKNOWN-PROC UNKNOWN NONE NONE)
(CHARACTER 1 ((CONSTANT (INTEGER 4) 0 '4'))) 0 0 () (CONSTANT (
CHARACTER 1 ((CONSTANT (INTEGER 4) 0 '4'))) 0 4 'it''s') () () '' () ())
7 'twice' 'modu' 1 ((PROCEDURE UNKNOWN-INTENT MODULE-PROC DECL NONE NONE
FUNCTION) (INTEGER 4) 0 0 (8 NONE) () () '' () ())
8 'x' '' 9 ((VARIABLE IN UNKNOWN-PROC UNKNOWN NONE NONE DUMMY) (INTEGER
4) 0 0 () () () '' () ())
5 'inner' 'modu' 1 ((DERIVED UNKNOWN-INTENT UNKNOWN-PROC UNKNOWN NONE
NONE) (UNKNOWN) 0 0 () () () '' ((10 'i' (INTEGER 4) () () 0 0 0 ()))
PUBLIC ())
)

('n' 0 2 'pair' 0 3 'q' 0 6 'twice' 0 7)

