! A REAL(4) constant in a module file whose mantissa has 25 bits, one more
! than the kind's digits, is no value of the kind.
! zor-args: -v -Imodule-bad
! zor-files: module-bad
program p
  use realwide
end program p
! expected-fatal@none {{Reading module realwide at line 15 column 57: Value out of range}}
