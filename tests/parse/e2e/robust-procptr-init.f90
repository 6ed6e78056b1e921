! A rejected PROCEDURE declaration gives the pointer back the initial value
! of the statement before.
program p
  procedure(), pointer :: q => null()
  procedure(), pointer :: q => null() x ! expected-error {{Syntax error in PROCEDURE declaration at (1)}}
end program p
