! EQUIVALENCE across storage classes is accepted with warning 101: numeric
! storage (default INTEGER, LOGICAL, REAL, COMPLEX and DOUBLE PRECISION)
! mixes freely, character storage only with itself, and any other type
! only with the same type and kind.
program equivalences
  integer :: i, j, n
  character(len=4) :: c, c2
  real(8) :: d1, d2
  double precision :: d3
  real :: r
  logical :: l
  integer(8) :: k
  integer(2) :: h1, h2
  equivalence (i, c)      ! expected-warning 101 {{EQUIVALENCE-ing variable 'i' at (1) with 'c' at (2) is nonstandard}}
  equivalence (d1, d2, d3, r, l, n)
  equivalence (k, j)      ! expected-warning 101 {{EQUIVALENCE-ing variable 'k' at (1) with 'j' at (2) is nonstandard}}
  equivalence (c2(2:3), c(1:2))
  equivalence (h1, h2)
  i = 1
end program equivalences
