ZOR module created on Sat Jan  2 03:06:07 2027 from cyc_loop.f90
If you edit this, you'll get what you deserve.
module-version 8
(() () () () () () () () () () () () () () () () () () () () ())

()

()

()

()

(2 'cyc_loop' 'cyc_loop' 1 ((MODULE UNKNOWN-INTENT UNKNOWN-PROC UNKNOWN NONE NONE) (
UNKNOWN) 0 0 () () () '' () ())
3 'node' 'cyc_loop' 1 ((DERIVED UNKNOWN-INTENT UNKNOWN-PROC UNKNOWN NONE NONE
SEQUENCE) (UNKNOWN) 0 0 () () () '' ((4 'v' (REAL 4) () () 0 0 0 ()) (5
'next' (DERIVED 3) () () 0 0 0 ())) PUBLIC ())
)

('cyc_loop' 0 2 'node' 0 3)

