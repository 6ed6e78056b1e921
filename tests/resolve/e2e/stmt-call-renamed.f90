! CALLs through names that a USE renamed: a module subroutine and a
! generic name, whose specific is chosen by the actual arguments.
module call_renamed_m
  implicit none
  interface g
    module procedure g1, g2
  end interface g
contains
  subroutine old(x)
    real, intent(inout) :: x
    x = 1.0
  end subroutine old
  subroutine g1(x)
    real, intent(inout) :: x
    x = 2.0
  end subroutine g1
  subroutine g2(i)
    integer, intent(inout) :: i
    i = 3
  end subroutine g2
end module call_renamed_m

program call_renamed
  use call_renamed_m, only: new => old, gg => g
  implicit none
  real :: y
  integer :: k
  call new(y)
  call gg(y)
  call gg(k)
  print *, y, k
end program call_renamed
