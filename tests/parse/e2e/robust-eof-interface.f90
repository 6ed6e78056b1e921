! The file ends inside an INTERFACE block, before its first body.
! expected-error@none {{Unexpected end of file in 'robust-eof-interface.f90'}}
program p
  interface
