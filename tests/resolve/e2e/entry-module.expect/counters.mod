ZOR module created on Sat Jan  2 03:00:25 2027 from entry-module.f90
If you edit this, you'll get what you deserve.
module-version 8
(() () () () () () () () () () () () () () () () () () () () ())

()

()

()

()

(2 'bump' 'counters' 1 ((PROCEDURE UNKNOWN-INTENT MODULE-PROC DECL NONE
NONE SUBROUTINE) (PROCEDURE 0) 0 0 (3 NONE) () () '' () ())
4 'counters' 'counters' 1 ((MODULE UNKNOWN-INTENT UNKNOWN-PROC UNKNOWN
NONE NONE) (UNKNOWN) 0 0 () () () '' () ())
5 'reset' 'counters' 1 ((PROCEDURE UNKNOWN-INTENT MODULE-PROC DECL NONE
NONE SUBROUTINE) (PROCEDURE 0) 0 0 () () () '' () ())
6 'total' 'counters' 1 ((VARIABLE UNKNOWN-INTENT UNKNOWN-PROC UNKNOWN
NONE NONE) (INTEGER 4) 0 0 () () () '' () ())
3 'k' '' 7 ((VARIABLE IN UNKNOWN-PROC UNKNOWN NONE NONE DUMMY) (INTEGER
4) 0 0 () () () '' () ())
)

('bump' 0 2 'counters' 0 4 'reset' 0 5 'total' 0 6)

