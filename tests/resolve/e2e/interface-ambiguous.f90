! Specifics of one generic must be distinguishable by their arguments.
module m_amb
  implicit none
  interface gen
    module procedure g
    module procedure f  ! expected-error {{Ambiguous interfaces 'f' and 'g' in generic interface 'gen' at (1)}}
  end interface
  interface clean
    module procedure f, h
  end interface
  interface opt
    module procedure g
    module procedure fz  ! expected-error {{Ambiguous interfaces 'fz' and 'g' in generic interface 'opt' at (1)}}
  end interface
  interface bykey
    module procedure k1, k2
  end interface
contains
  subroutine f(x)
    real, intent(in) :: x
  end subroutine
  subroutine g(y)
    real, intent(in) :: y
  end subroutine
  subroutine h(y)
    integer, intent(in) :: y
  end subroutine
  subroutine fz(x, z)
    real, intent(in) :: x
    real, intent(in), optional :: z
  end subroutine
  ! Told apart by the keyword of the second argument.
  subroutine k1(a, b)
    real, intent(in) :: a
    integer, intent(in) :: b
  end subroutine
  subroutine k2(b, a)
    real, intent(in) :: b
    real, intent(in) :: a
  end subroutine
end module
! zor-count: 0 2
