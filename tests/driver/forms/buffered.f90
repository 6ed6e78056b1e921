program p
  integer :: data(3), x(3)
  x(1) = 2 +* 3
  data(1) = 2 +* 3
end program
