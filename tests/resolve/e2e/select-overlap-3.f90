! Conflicting case ranges: touching ranges overlap, CHARACTER values are
! compared blank-padded, two ranges open at the same end conflict, and
! CASE DEFAULT may appear once.  A construct reports one conflict at most.
! A failing SELECT ends the resolution of its unit: one construct per file.
program select_overlap_3
  integer :: i
  character(len=2) :: c
  select case (c)
  case ('ab':'c')      ! expected-error {{CASEs at (1) and (2) overlap}}
  case ('c ')
  end select
end program select_overlap_3
