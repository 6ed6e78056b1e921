! A BLOCK DATA variable outside every COMMON block gets warning 151; the
! COMMON members, an equivalenced variable and the implied-DO variable of a
! DATA statement do not.
block data settings
  real :: u, v, alias, loose   ! expected-warning 151 {{Variable 'loose' at (1) in BLOCK DATA unit is not in a COMMON block}}
  integer :: i
  real :: arr(3)
  common /blk/ u, v, arr
  equivalence (alias, u)
  data u, v / 1.0, 2.0 /
  data (arr(i), i = 1, 3) / 3 * 0.0 /
end block data settings
