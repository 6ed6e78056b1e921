! Conflicting case ranges: touching ranges overlap, CHARACTER values are
! compared blank-padded, two ranges open at the same end conflict, and
! CASE DEFAULT may appear once.  A construct reports one conflict at most.
! A failing SELECT ends the resolution of its unit: one construct per file.
program select_overlap_7
  integer :: i
  character(len=2) :: c
  select case (i)
  case default         ! expected-error {{Duplicate CASE DEFAULT at (1) and (2)}}
  case (2)
  case default
  end select
end program select_overlap_7
