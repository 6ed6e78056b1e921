! A LOGICAL selector with a repeated value overlaps whatever the order of
! the other cases and of CASE DEFAULT; NULL() and array selectors are
! rejected even when nothing is known of their type; a selector whose type
! is not known yet is not judged.
! A failing SELECT ends the resolution of its unit: one rejected construct
! per file; the accepted ones are together in the last.
program select_logical_null_6
  implicit none
  logical :: l
  integer :: a(3), i
  select case ([1, 2])  ! expected-error {{Argument of SELECT statement at (1) must be a scalar expression}}
  case (1)
  end select
end program select_logical_null_6
