ZOR module created on Thu Jan  1 00:00:00 2026 from t.f90
If you edit this, you'll get what you deserve.
module-version 8
(() () () () () () () () () () () () () () () () () () () () ())

()

()

()

()

(2 'classify' 'grid_mod' 1 ((PROCEDURE UNKNOWN-INTENT MODULE-PROC DECL
NONE NONE FUNCTION) (CHARACTER 1 ((CONSTANT (INTEGER 4) 0 '6'))) 0 0 (3
NONE) () () '' () ())
4 'grid_create' 'grid_mod' 1 ((PROCEDURE UNKNOWN-INTENT MODULE-PROC DECL
NONE NONE SUBROUTINE) (PROCEDURE 0) 0 0 (5 NONE 6 NONE 7 NONE) () () ''
() ())
8 'grid_destroy' 'grid_mod' 1 ((PROCEDURE UNKNOWN-INTENT MODULE-PROC
DECL NONE NONE SUBROUTINE) (PROCEDURE 0) 0 0 () () () '' () ())
9 'grid_mod' 'grid_mod' 1 ((MODULE UNKNOWN-INTENT UNKNOWN-PROC UNKNOWN
NONE NONE) (UNKNOWN) 0 0 () () () '' () ())
10 'grid_step' 'grid_mod' 1 ((PROCEDURE UNKNOWN-INTENT MODULE-PROC DECL
NONE NONE SUBROUTINE) (PROCEDURE 0) 0 0 (11 NONE 12 NONE) () () '' () ())
13 'next' 'grid_mod' 1 ((VARIABLE UNKNOWN-INTENT UNKNOWN-PROC UNKNOWN
NONE NONE ALLOCATABLE DIMENSION) (REAL 8) 0 0 () (2 DEFERRED () () () ())
() '' () ())
14 'nx' 'grid_mod' 1 ((VARIABLE UNKNOWN-INTENT UNKNOWN-PROC UNKNOWN NONE
NONE) (INTEGER 4) 0 0 () () () '' () ())
15 'ny' 'grid_mod' 1 ((VARIABLE UNKNOWN-INTENT UNKNOWN-PROC UNKNOWN NO