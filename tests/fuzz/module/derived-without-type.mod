ZOR module created on Mon Jan  1 00:00:00 2024 from notype.f90
If you edit this, you'll get what you deserve.
module-version 8
(() () () () () () () () () () () () () () () () () () () () ())

()

()

()

()

(2 'v' 'notype' 1 ((VARIABLE UNKNOWN-INTENT UNKNOWN-PROC UNKNOWN NONE NONE)
(DERIVED 0) 0 0 () () () '' () ())
3 'notype' 'notype' 1 ((MODULE UNKNOWN-INTENT UNKNOWN-PROC UNKNOWN NONE NONE)
(UNKNOWN) 0 0 () () () '' () ())
)

('notype' 0 3 'v' 0 2)
