! expected-error@none {{Unexpected end of file in 'eof-in-program.f90'}}
program p
  continue
