program shape
  integer :: i
  integer, parameter :: q(3) = [(i, i=1, 7483668)]
  integer :: v(4) = [((i, i=1, 1000000), k=1, 1000000)]
  integer, parameter :: ok(6) = [((i * k, i=1, 3), k=1, 2)]
  print *, q, v, ok
end program shape
