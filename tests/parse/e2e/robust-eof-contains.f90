! The file ends after CONTAINS, before the first module procedure.
! expected-error@none {{Unexpected end of file in 'robust-eof-contains.f90'}}
module m
contains
