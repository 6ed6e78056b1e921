! A DATA statement must give one value per element: the elements of whole
! arrays and implied DOs are counted.
program data_count
  integer :: a(3), b(2, 2), i, j
  data a, b(1, 1) / 3*1 /   ! expected-error {{DATA statement at (1) has more variables than values}}
  data ((b(i, j), i = 1, 2), j = 1, 2) / 4*0 /
end program data_count
