! A vector times a matrix: the vector's extent is the matrix's first.
program cmv2
  implicit none
  real :: m(4, 3), v3(3)
  m = 1.0
  v3 = 2.0
  print *, matmul(v3, m) ! expected-error {{Matrix size mismatch in matrix multiplication at (1)}}
end program cmv2
