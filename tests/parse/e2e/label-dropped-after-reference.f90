! A label that an earlier statement references stays when a later line
! gives the same number as a label that is ignored: the earlier statement's
! code still holds the label, whose references are counted only when the
! code is resolved.
program p
  integer :: x
  read (*, *, end=20, err=30) x  ! expected-error {{Label 20 referenced at (1) is never defined}}
20 ! expected-warning 105 {{Ignoring statement label in empty statement at (1)}}
30 x = 1
end program p
! zor-exit: 2
! zor-count: 1 1
