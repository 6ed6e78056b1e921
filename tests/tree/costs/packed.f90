module big
  integer, private :: i
  integer, parameter :: m(262144) = [(i - 5, i=1, 262144)]
end module big
program packed
  use big
  integer :: i
  integer, parameter :: a(4194304) = [(i, i=1, 4194304)]
  real, parameter :: r(262144) = [(i * 0.5, i=1, 262144)]
  integer, parameter :: s(3) = a(4194302:4194304) + m(1:3)
  print *, s, r(262144), m(262144), size(a)
end program packed
