! WRITE with END=.
program io_end
  integer :: k
  k = 1
  write (10, '(i5)', end=99) k   ! expected-error {{END tag at (1) is not compatible with output}}
99 continue
end program io_end
