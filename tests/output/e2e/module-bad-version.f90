! A malformed module file ends the run with a fatal error naming the fault.
! zor-args: -Imodule-bad
! zor-files: module-bad
program p
  use old
end program p
! expected-fatal@none {{While reading module 'old' found module version 7, expected 8.}}
