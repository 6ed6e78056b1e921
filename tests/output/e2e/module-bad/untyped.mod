ZOR module created on Mon Jan  1 00:00:00 2024 from untyped.f90
If you edit this, you'll get what you deserve.
module-version 8
(() () () () () () () () () () () () () () () () () () () () ())

()

()

()

()

(2 'pair' 'untyped' 1 ((DERIVED UNKNOWN-INTENT UNKNOWN-PROC UNKNOWN NONE
NONE) (UNKNOWN) 0 0 () () () '' ((3 'a' (DERIVED 0) () () 0 0 0 ()))
PUBLIC ())
)

('pair' 0 2)
