! A subscript of a DATA element inside an implied DO may only use the
! iterators of the enclosing implied DOs.
program data_iterator
  integer :: a(3), i, j
  data (a(j), i = 1, 3) / 3*0 /   ! expected-error {{Variable 'j' at (1) must be a DATA implied iterator}}
end program data_iterator
