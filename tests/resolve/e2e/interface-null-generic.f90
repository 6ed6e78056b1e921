! NULL() without MOLD may select a specific only when one alone fits.
module m_null
  implicit none
  interface one
    module procedure rp
  end interface
  interface two
    module procedure rp, ip
  end interface
contains
  subroutine rp(p)
    real, pointer, intent(in) :: p
  end subroutine
  subroutine ip(p)
    integer, pointer, intent(in) :: p
  end subroutine
end module

subroutine calls
  use m_null
  implicit none
  real, pointer :: r
  integer, pointer :: i
  call one(null())
  call two(r)
  call two(i)
  call two(null(i))
  call two(null())  ! expected-error {{Typeless NULL() at (1) must have a MOLD argument}}
  ! expected-error@-1 {{Generic subroutine 'two' at (1) is not consistent with a specific subroutine interface}}
end subroutine
! zor-count: 0 2
