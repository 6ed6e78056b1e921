! A CALL through a procedure pointer keeps its arguments with the call (the
! display shows them) and checks them against the pointer's interface.
program pca
  implicit none
  abstract interface
    subroutine sb(x)
      real, intent(in) :: x
    end subroutine
  end interface
  procedure(sb), pointer :: p
  procedure(), pointer :: q
  external :: s1, s2
  p => s1
  q => s2
  call q(1, 2.0)
  call p(1.0)
  call p(1.0, 2.0) ! expected-error {{More actual than formal arguments in procedure call at (1)}}
end program pca
