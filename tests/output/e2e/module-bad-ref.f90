! A malformed module file ends the run with a fatal error naming the fault.
! zor-args: -Imodule-bad
! zor-files: module-bad
program p
  use odd
end program p
! expected-fatal@none {{Reading module odd at line 18 column 16: Bad symbol number}}
