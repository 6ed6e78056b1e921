program p
  logical :: l
  if (l) then
  else
  else
  end if
end program
