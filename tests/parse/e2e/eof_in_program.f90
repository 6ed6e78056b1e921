! expected-error@none {{Unexpected end of file in 'eof_in_program.f90'}}
program p
  continue
