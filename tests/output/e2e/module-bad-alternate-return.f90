! An alternate return among the arguments of a function reference in a
! module file is malformed: the file holds no label for it to show.
! zor-args: -v -Imodule-bad
! zor-files: module-bad
program p
  use altret
end program p
! expected-fatal@none {{Reading module altret at line 16 column 32: Alternate return in an expression}}
