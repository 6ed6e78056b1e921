program p
  $1 ! expected-error {{Unclassifiable statement at (1)}}
  $2 ! expected-error {{Unclassifiable statement at (1)}}
  $3 ! expected-error {{Unclassifiable statement at (1)}}
  $4 ! expected-error {{Unclassifiable statement at (1)}}
  $5 ! expected-error {{Unclassifiable statement at (1)}}
  $6 ! expected-error {{Unclassifiable statement at (1)}}
  $7 ! expected-error {{Unclassifiable statement at (1)}}
  $8 ! expected-error {{Unclassifiable statement at (1)}}
  $9 ! expected-error {{Unclassifiable statement at (1)}}
  ! A pending error printed from the buffer brings the count to ten.
  end program q ! expected-error {{Expected label 'p' for END PROGRAM statement at (1)}}
  ! expected-fatal@none {{Too many errors, aborting.}}
end program p
