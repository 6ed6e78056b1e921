! A CHARACTER dummy of a BIND(C) procedure with a known length has length
! one; an assumed length is passed with a descriptor.
module dbdc
  use, intrinsic :: iso_c_binding
  implicit none
contains
  subroutine one(s) bind(c)
    character(kind=c_char), intent(in) :: s(*)
  end subroutine
  subroutine assumed(s) bind(c)
    character(kind=c_char, len=*), intent(in) :: s
  end subroutine
  subroutine five(s) bind(c) ! expected-error {{Character argument 's' at (1) must be length 1 because procedure 'five' is BIND(C)}}
    character(kind=c_char, len=5), intent(in) :: s
  end subroutine
end module dbdc
