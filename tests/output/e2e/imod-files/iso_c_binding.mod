ZOR module created on Tue Dec 22 06:07:43 2026 from fake.f90
If you edit this, you'll get what you deserve.
module-version 8
(() () () () () () () () () () () () () () () () () () () () ())

()

()

()

()

(2 'iso_c_binding' 'iso_c_binding' 1 ((MODULE UNKNOWN-INTENT
UNKNOWN-PROC UNKNOWN NONE NONE) (UNKNOWN) 0 0 () () () '' () ())
3 'marker' 'iso_c_binding' 1 ((PARAMETER UNKNOWN-INTENT UNKNOWN-PROC
UNKNOWN NONE NONE) (INTEGER 4) 0 0 () (CONSTANT (INTEGER 4) 0 '99') () ()
'' () ())
)

('iso_c_binding' 0 2 'marker' 0 3)

