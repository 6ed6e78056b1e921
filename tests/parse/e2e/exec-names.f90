! Construct names after ELSE, ELSE IF and ELSEWHERE.
program exec_names
  logical :: l
  real :: a(3)
  check: if (l) then
  else if (l) then other         ! expected-error {{Label 'other' at (1) doesn't match IF label 'check'}}
  else if (l) then check x       ! expected-error {{Unexpected junk after ELSE IF statement at (1)}}
  else if (l) then check
  else wrong                     ! expected-error {{Label 'wrong' at (1) doesn't match IF label 'check'}}
  else check
  end if check
  if (l) then
  else junk                      ! expected-error {{Unexpected junk after ELSE statement at (1)}}
  end if
  mask: where (a > 0)
    a = 1
  elsewhere (a < 0) nomask       ! expected-error {{Label 'nomask' at (1) doesn't match WHERE label 'mask'}}
  elsewhere mask
    a = 0
  end where mask
end program exec_names
