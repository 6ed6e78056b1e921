

module-version 8
(()()()()() () () () ()()() () () () () ()() () () (2)())()()

()()

(2'' 'm' 1 ((PARAMETER UNKNOWN-INTENT UNKNOWN-PROC UNKNOWN
NONE NONE) (INTEGER 4)0 0 () (CONSTANT (INTEGER 4) 0 '1') () ()'' ()
())
3 'i' 'dm' 1('' )
)())