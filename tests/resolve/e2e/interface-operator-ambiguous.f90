! Specifics of one operator are compared position by position: the same
! types in the same order are ambiguous, whatever the dummies are named;
! another order is not.
module m_opamb
  implicit none
  type pt
    real :: u
  end type
  interface operator(+)
    module procedure add_a
    module procedure add_b  ! expected-error {{Ambiguous interfaces 'add_b' and 'add_a' in intrinsic '+' operator at (1)}}
    module procedure add_c
  end interface
  interface operator(.op.)
    module procedure op_a
    module procedure op_b  ! expected-error {{Ambiguous interfaces 'op_b' and 'op_a' in operator interface 'op' at (1)}}
  end interface
contains
  type(pt) function add_a(x, r)
    type(pt), intent(in) :: x
    real, intent(in) :: r
    add_a%u = x%u + r
  end function
  type(pt) function add_b(y, s)
    type(pt), intent(in) :: y
    real, intent(in) :: s
    add_b%u = y%u + s
  end function
  type(pt) function add_c(r, x)
    real, intent(in) :: r
    type(pt), intent(in) :: x
    add_c%u = x%u + r
  end function
  logical function op_a(x)
    type(pt), intent(in) :: x
    op_a = x%u > 0
  end function
  logical function op_b(y)
    type(pt), intent(in) :: y
    op_b = y%u > 0
  end function
end module
! zor-count: 0 2
