! More errors in CASE statements: construct names, LOGICAL ranges, a CASE
! inside a construct nested in a CASE block, and a statement other than
! CASE right after SELECT CASE.
program select_match_errors2
  integer :: i
  logical :: l
  sel: select case (i)
  case default junk      ! expected-error {{Expected case name of 'sel' at (1)}}
  case (6) sel
  end select sel
  select case (i)
  case (1) sel           ! expected-error {{Expected case name of '' at (1)}}
  end select
  select case (l)
  case (:.true.)         ! expected-error {{Logical range in CASE statement at (1) not allowed}}
  case (.false.:.true.)  ! expected-error {{Logical range in CASE statement at (1) not allowed}}
  end select
  select case (i)
  case (2)
    do
      case (3)           ! expected-error {{Unexpected CASE statement at (1)}}
    end do
  end select
  select case (i)
  i = 1                  ! expected-error {{Expected a CASE or END SELECT statement following SELECT CASE at (1)}}
  case (1)
  end select
end program select_match_errors2
