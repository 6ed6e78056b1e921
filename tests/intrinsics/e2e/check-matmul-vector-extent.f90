! MATMUL of a matrix and a vector, either way round, needs the extents it
! sums over to agree when both are known.
program cmv
  implicit none
  real :: m(4, 3), v3(3), v4(4)
  m = 1.0
  v3 = 2.0
  v4 = 3.0
  print *, matmul(m, v3), matmul(v4, m), matmul(m(1:2, 1:2), v3(2:3))
  print *, matmul(m, v4) ! expected-error {{Matrix size mismatch in matrix multiplication at (1)}}
end program cmv
