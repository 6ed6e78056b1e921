! A derived-type dummy of a BIND(C) procedure needs a BIND(C) type (or a C
! pointer type).
module dbdt
  use, intrinsic :: iso_c_binding
  implicit none
  type, bind(c) :: good_t
    integer(c_int) :: i
  end type
  type :: plain_t
    integer :: i
  end type
contains
  subroutine takes_good(g, p) bind(c)
    type(good_t), intent(in) :: g
    type(c_ptr), value :: p
  end subroutine
  subroutine takes_plain(x) bind(c) ! expected-error {{Variable 'x' at (1) is a dummy argument of the BIND(C) procedure 'takes_plain' but its derived type 'plain_t' is not BIND(C)}}
    type(plain_t), intent(in) :: x
  end subroutine
end module dbdt
