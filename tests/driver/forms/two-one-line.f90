program p
  integer :: a(3), i
  forall (i = 1:3, i = 1:3) a(i) = 0
end program
