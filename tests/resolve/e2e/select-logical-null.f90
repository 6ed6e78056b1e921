! A LOGICAL selector with a repeated value overlaps whatever the order of
! the other cases and of CASE DEFAULT; NULL() and array selectors are
! rejected even when nothing is known of their type; a selector whose type
! is not known yet is not judged.
program select_logical_null
  implicit none
  logical :: l
  integer :: a(3), i
  select case (l)
  case (.true.)        ! expected-error {{CASEs at (1) and (2) overlap}}
  case (.false.)
  case (.true.)
  case default
  end select
  select case (l)
  case (.true.)        ! expected-error {{CASEs at (1) and (2) overlap}}
  case (.false.)
  case default
  case (.true.)
  end select
  select case (l)
  case default
  case (.false.)       ! expected-error {{CASEs at (1) and (2) overlap}}
  case (.false._1)
  end select
  select case (l)
  case (.true., .false.)  ! expected-error {{CASEs at (1) and (2) overlap}}
  case default
  case (.false.)
  end select
  select case (l)
  case (.false.)
  case default
  case (.true.)
  end select
  select case (null())  ! expected-error {{Can't SELECT on a NULL pointer at (1)}}
  case (1)
  end select
  select case ([1, 2])  ! expected-error {{Argument of SELECT statement at (1) must be a scalar expression}}
  case (1)
  end select
  select case (a + 1)   ! expected-error {{Argument of SELECT statement at (1) must be a scalar expression}}
  case (1)
  end select
  select case (len_trim('ab'))
  case (1)
  case (2)
  end select
  go to (10, 10), iabs(i)
10 continue
end program select_logical_null
! zor-exit: 2
! zor-count: 0 7
