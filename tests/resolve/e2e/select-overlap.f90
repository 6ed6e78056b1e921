! Conflicting case ranges: touching ranges overlap, CHARACTER values are
! compared blank-padded, two ranges open at the same end conflict, and
! CASE DEFAULT may appear once.  A construct reports one conflict at most.
program select_overlap
  integer :: i
  character(len=2) :: c
  select case (i)
  case (1:5)           ! expected-error {{CASEs at (1) and (2) overlap}}
  case (5:9)           ! the second position of the message above
  end select
  select case (i)
  case (20)            ! expected-error {{CASEs at (1) and (2) overlap}}
  case (10:30)
  case (25)
  case (28:29)
  end select
  select case (c)
  case ('ab':'c')      ! expected-error {{CASEs at (1) and (2) overlap}}
  case ('c ')
  end select
  select case (i)
  case (:3)            ! expected-error {{Unbounded CASEs conflict at (1) and (2)}}
  case (:7)
  end select
  select case (i)
  case (8:)            ! expected-error {{Unbounded CASEs conflict at (1) and (2)}}
  case (4:)
  end select
  select case (i)
  case (:3)            ! expected-error {{CASEs at (1) and (2) overlap}}
  case (3:)
  end select
  select case (i)
  case default         ! expected-error {{Duplicate CASE DEFAULT at (1) and (2)}}
  case (2)
  case default
  end select
end program select_overlap
