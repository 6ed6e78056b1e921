program p
  0 continue
end program
