! Keywords, omitted and surplus arguments against an explicit interface.
module m_kw
  implicit none
contains
  subroutine k(a, b, c)
    integer, intent(in) :: a, b
    integer, intent(in), optional :: c
  end subroutine
  subroutine v(x)
    real, intent(in) :: x(3)
  end subroutine
end module

subroutine calls
  use m_kw
  implicit none
  integer :: i
  real :: r(2), q(5)
  call k(1)  ! expected-error {{Missing actual argument for argument 'b' at (1)}}
  call k(1, a=2)  ! expected-error {{Keyword argument 'a' at (1) is already associated with another actual argument}}
  call k(1, 2, d=3)  ! expected-error {{Keyword argument 'd' at (1) is not in the procedure}}
  call k(1, 2, 3, 4)  ! expected-error {{More actual than formal arguments in procedure call at (1)}}
  call k(1.0, 2)  ! expected-error {{Type mismatch in parameter 'a' at (1).  Passing REAL(4) to INTEGER(4)}}
  call k(b=2, a=1, c=i)
  call v(r)  ! expected-error {{Array argument at (1) is smaller than the dummy size}}
  call v(q)
  call v(q(2))
  call v(1.0)  ! expected-error {{Cannot pass scalar to array argument 'x' at (1)}}
end subroutine
! zor-count: 0 7
