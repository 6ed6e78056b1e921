! A module file in which two interface bodies share one formal namespace is
! malformed: a fatal error (each procedure owned the namespace, and both
! freed it at the end of the run).
! zor-args: -Imodule-bad
! zor-files: module-bad
program p
  use shared
  print *, f(), g()
end program p
! expected-fatal@none {{Reading module shared at line 15 column 23: Bad formal namespace}}
