! A REAL constant in a module file must be a value of its kind: a biased
! exponent beyond that of infinities (here 20 million for REAL(8), whose
! display would take millions of digits) is malformed, and so is a
! mantissa wider than the kind's digits (see module-bad-real-mantissa.f90).
! zor-args: -v -Imodule-bad
! zor-files: module-bad
program p
  use realexp
end program p
! expected-fatal@none {{Reading module realexp at line 15 column 65: Value out of range}}
