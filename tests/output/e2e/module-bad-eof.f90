! A malformed module file ends the run with a fatal error naming the fault.
! zor-args: -Imodule-bad
! zor-files: module-bad
program p
  use cut
end program p
! expected-fatal@none {{Reading module cut at line 15 column 40: Unexpected EOF}}
