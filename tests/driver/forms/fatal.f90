program p
  use nosuch
end program
