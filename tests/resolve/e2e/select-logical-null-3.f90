! A LOGICAL selector with a repeated value overlaps whatever the order of
! the other cases and of CASE DEFAULT; NULL() and array selectors are
! rejected even when nothing is known of their type; a selector whose type
! is not known yet is not judged.
! A failing SELECT ends the resolution of its unit: one rejected construct
! per file; the accepted ones are together in the last.
program select_logical_null_3
  implicit none
  logical :: l
  integer :: a(3), i
  select case (l)
  case default
  case (.false.)       ! expected-error {{CASEs at (1) and (2) overlap}}
  case (.false._1)
  end select
end program select_logical_null_3
