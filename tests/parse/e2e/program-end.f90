program p
  continue
10 continue
end program p
