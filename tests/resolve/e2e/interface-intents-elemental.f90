! Intent and elemental rules of a matched reference; a defined assignment
! of a scalar subroutine does not apply to an array.
module m_int
  implicit none
  type t
    real :: v
  end type
  interface assignment(=)
    module procedure put
  end interface
contains
  subroutine put(a, r)
    type(t), intent(out) :: a
    real, intent(in) :: r
    a%v = r
  end subroutine
  subroutine setv(x)
    real, intent(out) :: x(:)
    x = 0
  end subroutine
  elemental subroutine inc(a, b)
    real, intent(inout) :: a
    real, intent(in) :: b
    a = a + b
  end subroutine
end module

subroutine calls
  use m_int
  implicit none
  real :: v(4), w(3), s
  integer :: iv(2) = [1, 2]
  type(t) :: tv(4)
  call setv(v(iv))  ! expected-error {{Actual argument at (1) is a vector subscript associated with an INTENT(OUT)/INTENT(INOUT) argument}}
  call inc(v, w)  ! expected-error {{ELEMENTAL procedure arguments at (1) has different shape on dimension 1 (4/3)}}
  call inc(s, v)  ! expected-error {{Scalar argument at (1) to an ELEMENTAL procedure must be a conforming array}}
  call inc(v, s)
  tv = 2.0  ! expected-error {{Can't convert REAL(4) to TYPE(t) at (1)}}
end subroutine
! zor-count: 0 4
