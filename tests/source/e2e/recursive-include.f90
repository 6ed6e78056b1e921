! A file that includes itself stops at the nesting limit.
include 'recursive-include.f90'
! expected-fatal@none {{Too many include files.  Recursive includes?}}
