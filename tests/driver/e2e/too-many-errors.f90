! Ten errors printed from the statement buffer end the run at once.
! expected-fatal@none {{Too many errors, aborting.}}
program many
  x = (1   ! expected-error {{Expected a right parenthesis in expression at (1)}}
  x = (1   ! expected-error {{Expected a right parenthesis in expression at (1)}}
  x = (1   ! expected-error {{Expected a right parenthesis in expression at (1)}}
  x = (1   ! expected-error {{Expected a right parenthesis in expression at (1)}}
  x = (1   ! expected-error {{Expected a right parenthesis in expression at (1)}}
  x = (1   ! expected-error {{Expected a right parenthesis in expression at (1)}}
  x = (1   ! expected-error {{Expected a right parenthesis in expression at (1)}}
  x = (1   ! expected-error {{Expected a right parenthesis in expression at (1)}}
  x = (1   ! expected-error {{Expected a right parenthesis in expression at (1)}}
  x = (1   ! expected-error {{Expected a right parenthesis in expression at (1)}}
  x = (2
end program many
