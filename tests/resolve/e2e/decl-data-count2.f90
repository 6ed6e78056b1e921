! More values than elements.
program data_count2
  real :: x(10)
  integer :: i
  data (x(i), i = 1, 10, 2) / 5*1.0, 2.0 /   ! expected-error {{DATA statement at (1) has more values than variables}}
end program data_count2
