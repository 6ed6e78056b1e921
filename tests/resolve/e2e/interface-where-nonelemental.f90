! A defined assignment chosen inside WHERE must be ELEMENTAL.
module m_where_nonelem
  implicit none
  type t
    real :: v
  end type
  interface assignment(=)
    module procedure set_all
  end interface
contains
  subroutine set_all(a, b)
    type(t), intent(out) :: a(:)
    real, intent(in) :: b
    a%v = b
  end subroutine
end module

program p
  use m_where_nonelem
  implicit none
  type(t) :: tv(3)
  real :: mask(3)
  mask = [1.0, -1.0, 2.0]
  tv = 0.0
  where (mask > 0) tv = 2.0  ! expected-error {{User-defined subroutine 'set_all' for assignment at (1) must be ELEMENTAL within a WHERE block}}
end program
