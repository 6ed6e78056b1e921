! Association of actual with dummy arguments through explicit interfaces.
module m_assoc
  implicit none
contains
  subroutine s(x)
    integer, intent(out) :: x
    x = 1
  end subroutine
  subroutine k(a, b, c)
    integer, intent(in) :: a, b
    integer, intent(in), optional :: c
  end subroutine
end module

subroutine calls
  use m_assoc
  implicit none
  integer :: i
  call s(1)  ! expected-error {{Argument for parameter 'x' at (1) is INTENT(OUT) and actual argument is not a variable}}
  call s(i)
  call k(1, 2)
  call k(b=2, a=1, c=i)
  call k(1, c=3, b=2)
end subroutine
! zor-count: 0 1
