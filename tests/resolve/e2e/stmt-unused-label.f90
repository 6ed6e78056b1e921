! zor-args: -Wunused-label
! Labels defined and never referenced, in the order they appear (110), or
! on a statement that nothing may branch to (111); a label that a branch,
! a DO or a format reference uses is not reported.
program unused_label
  integer :: i, k
  k = 0
10 continue                ! expected-warning 110 {{Label 10 at (1) defined but not used}}
  do 20 i = 1, 3
    k = k + i
20 continue
  if (k > 5) goto 30
  k = 1
30 write (*, 40) k
40 format (i5)
50 k = 2                   ! expected-warning 110 {{Label 50 at (1) defined but not used}}
  if (k > 0) then
    k = 3
60 else                    ! expected-warning 111 {{Label 60 at (1) defined but cannot be used}}
    k = 4
  end if
  print *, k
end program unused_label
