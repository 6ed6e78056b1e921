! A SIZE asking TRANSFER for more elements than its source fills is folded
! with a warning; a source that fills them all is not.
program short
  integer(2), parameter :: d(3) = transfer([1_1, 2_1, 3_1], 0_2, 3) ! expected-warning 148 {{Not enough data to produce the requested array size in TRANSFER function at (1)}}
  character(len=2), parameter :: s(2) = transfer('ABC', 'xy', 2) ! expected-warning 148 {{Not enough data to produce the requested array size in TRANSFER function at (1)}}
  integer(1), parameter :: b(4) = transfer(-1, 0_1, 4)
  print *, d, s, b
end program short
