! Type names of the longest length are printed whole in association messages.
module m_long
  implicit none
  type abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijk
    real :: v
  end type
contains
  subroutine s(x)
    type(abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijk), intent(in) :: x
  end subroutine
end module

subroutine calls
  use m_long
  implicit none
  call s(1.0)  ! expected-error {{Type mismatch in parameter 'x' at (1).  Passing REAL(4) to TYPE(abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijk)}}
end subroutine
! zor-count: 0 1
