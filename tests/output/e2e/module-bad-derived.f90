! A component whose derived type names no symbol is a malformed module file,
! not a type for the display and the dump to follow.
! zor-args: -v -Imodule-bad
! zor-files: module-bad
program p
  use untyped
end program p
! expected-fatal@none {{Reading module untyped at line 15 column 50: Derived type without a symbol}}
