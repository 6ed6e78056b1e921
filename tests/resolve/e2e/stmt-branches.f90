! Branch targets: an undefined label (reported once), an ELSE statement, the
! END SELECT of another construct, a label inside a DO loop (warning 104,
! accepted).  None of these ends the walk.  A branch to the END IF of its
! own construct and from outside it, and to END DO, are accepted.
program branches
  integer :: i, k
  k = 0
  goto 100                 ! expected-error {{Label 100 referenced at (1) is never defined}}
  goto 100
  goto 5                   ! expected-error@+3 {{Statement at (1) is not a valid branch target statement for the branch statement at (2)}}
  if (k > 0) then
    k = 1
5 else
    k = 2
  end if
  goto 20                  ! expected-error {{GOTO at (1) cannot jump to END of construct at (2)}}
  select case (k)
  case (1)
    k = 2
20 end select
  goto 30                  ! expected-warning@+2 104 {{Label at (1) is not in the same block as the GOTO statement at (2)}}
  do i = 1, 3
30  k = k + 1
  end do
  goto 40
  if (k > 1) then
    goto 40
40 end if
  do i = 1, 3
    if (i == 2) goto 50
50 end do
  print *, k
end program branches
