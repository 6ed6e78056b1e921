! A CASE statement naming another construct than its own: the message
! names the construct the CASE belongs to, and the statement is dropped.
program select_outer_name
  integer :: i, j
  i = 1
  j = 2
  outer: select case (i)
  case (1) outer
    inner: select case (j)
    case (2) outer  ! expected-error {{Expected case name of 'inner' at (1)}}
    case (3) inner
    end select inner
  case (2) inner    ! expected-error {{Expected case name of 'outer' at (1)}}
  end select outer
end program select_outer_name
