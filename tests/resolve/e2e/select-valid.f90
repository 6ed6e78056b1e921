! Valid SELECT CASE constructs: INTEGER selectors with single values,
! ranges open at either end, lists and DEFAULT in any place; ranges that
! touch without overlapping; case values of another INTEGER kind than the
! selector; CHARACTER ranges compared blank-padded; LOGICAL values; named
! constructs with their names on CASE statements; constructs nested in
! loops, IF blocks, other constructs and a contained procedure; a
! construct without CASE; a computed GO TO.
program select_valid
  integer, parameter :: lo = 10, hi = 20
  integer :: i, j
  integer(1) :: small
  integer(8) :: big
  character(len=4) :: word
  logical :: flag
  select case (i)
  case default
    j = 0
  case (1)
    j = 1
  case (2:4, 7)
    j = 2
  case (:0)
    j = 3
  case (5:6)
    j = 4
  case (lo:hi)
    j = 5
  case (hi + 1:)
    j = 6
  end select
  select case (small)
  case (-128:-1)
    j = 1
  case (0_2, 1_8)
    j = 2
  case (127)
    j = 3
  end select
  select case (big)
  case (huge(0_8))
  case (-5:-3, 2_1)
  end select
  outer: select case (word)
  case ('a':'c  ', 'A') outer
    j = 1
  case ('d') outer
    j = 2
  case ('e':) outer
    j = 3
  case default outer
    j = 4
  end select outer
  select case (flag)
  case (.true.)
    j = 1
  case (.false._1)
    j = 2
  end select
  do i = 1, 3
    if (i > 1) then
      select case (i)
      case (2)
        select case (j)
        case (1, 2)
        case (3:)
        end select
      case (3)
      end select
    end if
  end do
  select case (j)
  end select
  go to (100, 200), j
100 continue
200 call inner(i)
contains
  subroutine inner(k)
    integer, intent(in) :: k
    select case (k)
    case (1:2)
    case (3:4)
    end select
  end subroutine inner
end program select_valid
