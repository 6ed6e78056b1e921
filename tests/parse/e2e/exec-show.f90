! zor-args: -v
! The tree of executable statements: an ELSE IF chain as nested IF nodes,
! a computed GO TO as a select with one case per label, an arithmetic IF,
! a counted DO with a logical IF and EXIT inside, STOP with its code.
program s
  integer :: i, k
  if (k > 1) then
    k = 1
  else if (k < 0) then
    k = 2
  else
    k = 3
  end if
  go to (10, 20), k
10 if (k) 20, 30, 30
20 do i = 1, 3, 2
    if (i == k) exit
  end do
30 stop 7
end program s
