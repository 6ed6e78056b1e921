! The same in an assignment statement: the folding warns, the assignment
! refuses the value.
program over2
  integer :: x(2)
  x = [2147483647, 1] - 1
  x = -[2147483647, 1]
  x = [2147483647, 1] + 1 ! expected-warning 131 {{Integer overflow at (1)}} expected-error {{Integer too big for its kind at (1)}}
  print *, x
end program over2
