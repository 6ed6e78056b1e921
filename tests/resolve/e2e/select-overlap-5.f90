! Conflicting case ranges: touching ranges overlap, CHARACTER values are
! compared blank-padded, two ranges open at the same end conflict, and
! CASE DEFAULT may appear once.  A construct reports one conflict at most.
! A failing SELECT ends the resolution of its unit: one construct per file.
program select_overlap_5
  integer :: i
  character(len=2) :: c
  select case (i)
  case (8:)            ! expected-error {{Unbounded CASEs conflict at (1) and (2)}}
  case (4:)
  end select
end program select_overlap_5
