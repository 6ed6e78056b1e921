program p
  entry e                      ! expected-error {{ENTRY statement at (1) cannot appear within a PROGRAM}}
end program p
