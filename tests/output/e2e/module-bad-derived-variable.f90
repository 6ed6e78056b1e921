! A module file whose variable is of a derived type without a type symbol
! is malformed: a fatal error, not a crash in the display that reads it.
! zor-args: -Imodule-bad -v
! zor-files: module-bad
program p
  use notype
  print *, v
end program p
! expected-fatal@none {{Reading module notype at line 15 column 10: Derived type without a symbol}}
