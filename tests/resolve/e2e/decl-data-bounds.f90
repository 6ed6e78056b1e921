! The elements reached by the implied DOs of a DATA statement must lie
! within their arrays; loops whose bounds use outer iterators, negative
! steps and lower bounds other than 1 are followed.
program data_bounds
  integer :: a(3), t(0:2, 3), i, j
  data ((t(i, j), i = 0, j - 1), j = 1, 3) / 6*1 /
  data (a(i), i = 3, 1, -1) / 3*0 /
end program data_bounds

subroutine data_above
  integer :: a(3), i
  data (a(i), i = 1, 4) / 4*0 /   ! expected-error {{Data element above array upper bound at (1)}}
end subroutine data_above
