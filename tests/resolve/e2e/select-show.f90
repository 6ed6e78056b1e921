! zor-args: -v
! The tree of SELECT constructs after resolution: each CASE block keeps its
! ranges in source order, a range that can never be matched is gone, and
! an INTEGER construct with an INTEGER(8) bound has its selector converted
! and all its bounds made of kind 8.
program t
  integer :: i
  character(len=2) :: c
  select case (i)
  case (3, :0)
    i = 1
  case (5:1)  ! expected-warning 117 {{Range specification at (1) can never be matched}}
  case (10_8:)
  case default
    i = 2
  end select
  select case (c)
  case ('a':'f')
  end select
end program t
