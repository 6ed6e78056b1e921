! CHARACTER lengths of actual and dummy: a shorter actual is warned about,
! a pointer of another length refused.
module m_len
  implicit none
contains
  subroutine sc(c)
    character(len=5), intent(in) :: c
  end subroutine
  subroutine cp(c)
    character(len=5), pointer :: c
  end subroutine
end module

subroutine calls
  use m_len
  implicit none
  character(len=3), pointer :: p3
  character(len=5), pointer :: p5
  call sc('abc')  ! expected-warning 135 {{Actual character argument at (1) is shorter in length than the formal argument}}
  call sc('abcdefg')
  call cp(p5)
  call cp(p3)  ! expected-error {{Character pointer lengths do not agree at (1)}}
end subroutine
! zor-count: 1 1
