program p
10x = 1 ! expected-warning 103 {{Ignoring bad statement label at (1)}}
! expected-error@-1 {{Unclassifiable statement at (1)}}
0 continue ! expected-warning 106 {{Zero is not a valid statement label at (1)}}
20 ! expected-warning 105 {{Ignoring statement label in empty statement at (1)}}
  continue; 30 continue ; ; continue
end program p
