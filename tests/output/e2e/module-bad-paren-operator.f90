! The interface lists of the intrinsic operators in a module file have no
! place for parentheses: a list there is malformed (it named no operator
! that -v could show).
! zor-args: -v -Imodule-bad
! zor-files: module-bad
program p
  use paren
end program p
! expected-fatal@none {{Reading module paren at line 4 column 61: Bad operator}}
