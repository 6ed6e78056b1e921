program p
  $$ junk ! expected-error {{Unclassifiable statement at (1)}}
  continue
  @@ more ! expected-error {{Unclassifiable statement at (1)}}
end program p
