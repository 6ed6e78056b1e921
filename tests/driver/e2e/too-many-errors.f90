! Ten errors printed from the statement buffer end the run at once.
! expected-fatal@none {{Too many errors, aborting.}}
program many
  x )   ! expected-error {{Unclassifiable statement at (1)}}
  x )   ! expected-error {{Unclassifiable statement at (1)}}
  x )   ! expected-error {{Unclassifiable statement at (1)}}
  x )   ! expected-error {{Unclassifiable statement at (1)}}
  x )   ! expected-error {{Unclassifiable statement at (1)}}
  x )   ! expected-error {{Unclassifiable statement at (1)}}
  x )   ! expected-error {{Unclassifiable statement at (1)}}
  x )   ! expected-error {{Unclassifiable statement at (1)}}
  x )   ! expected-error {{Unclassifiable statement at (1)}}
  x )   ! expected-error {{Unclassifiable statement at (1)}}
  y )
end program many
