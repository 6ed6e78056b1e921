! Errors in the selector and the case values, found when the unit is
! resolved: each construct reports its first error and the others are
! still checked, also in a contained procedure.
program select_resolve_errors
  integer :: i, arr(3)
  integer(1) :: i1
  real :: x
  logical :: l
  complex :: z
  select case (x)      ! expected-error {{Argument of SELECT statement at (1) cannot be REAL(4)}}
  case (1)
  end select
  select case (z)      ! expected-error {{Argument of SELECT statement at (1) cannot be COMPLEX(4)}}
  case (1)
  end select
  select case (arr)    ! expected-error {{Argument of SELECT statement at (1) must be a scalar expression}}
  case (1)
  end select
  select case (i)
  case (1)
  case ([2, 3])        ! expected-error {{Expression in CASE statement at (1) must be a constant}}
  case ('a')
  end select
  select case (i)
  case (1, 'a')        ! expected-error {{Expression in CASE statement at (1) must be of type INTEGER}}
  end select
  select case (l)
  case (1)             ! expected-error {{Expression in CASE statement at (1) must be of type LOGICAL}}
  end select
  select case (i1)
  case (127_2, -128)
  case (300)           ! expected-error {{Integer overflow in CASE statement at (1)}}
  end select
  select case (l)
  case (.false.)
  case (.true.:)       ! expected-error {{Logical range in CASE statement at (1) is not allowed}}
  end select
  go to (10, 10), x    ! expected-error {{Selection expression in COMPUTED GOTO statement at (1) must be a scalar integer expression}}
10 continue
contains
  subroutine s(c)
    character(len=*) :: c
    select case (c)
    case (1)           ! expected-error {{Expression in CASE statement at (1) must be of type CHARACTER}}
    end select
  end subroutine s
end program select_resolve_errors
