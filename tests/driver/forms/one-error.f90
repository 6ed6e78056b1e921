program p
  integer :: i
  i = 1 +* 2
end program
