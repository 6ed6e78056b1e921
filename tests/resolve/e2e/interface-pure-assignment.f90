! A defined assignment in a pure procedure must call a pure subroutine.
module m_pure_assign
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
  pure subroutine pset(a, r)
    type(t), intent(out) :: a
    real, intent(in) :: r
    a = r  ! expected-error {{Subroutine 'put' called in lieu of assignment at (1) must be PURE}}
  end subroutine ! expected-warning@-4 158 {{INTENT(OUT) variable 'a' at (1) is never set}}
end module
! zor-count: 1 1
