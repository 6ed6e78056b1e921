! A generic whose only specific cannot take the call.
module m_gen
  implicit none
  interface g
    module procedure s
  end interface
contains
  subroutine s(x)
    integer, intent(out) :: x
    x = 1
  end subroutine
end module

subroutine calls
  use m_gen
  implicit none
  integer :: i
  call g(i)
  call g(1)  ! expected-error {{Generic subroutine 'g' at (1) is not consistent with a specific subroutine interface}}
end subroutine
! zor-count: 0 1
