! Operator and assignment interfaces may not redefine an intrinsic
! operation and must take their arguments with the right intents.
module m_ops
  implicit none
  type t
    real :: v
  end type
  interface operator(+)
    module procedure add_rr  ! expected-error {{Operator interface at (1) conflicts with the intrinsic operation}}
    module procedure add_rt
  end interface
  interface operator(.not.)
    module procedure not_two  ! expected-error {{Operator interface at (1) has the wrong number of arguments}}
  end interface
  interface operator(*)
    module procedure times_inout  ! expected-error {{First argument of operator interface at (1) must be INTENT(IN)}}
  end interface
  interface assignment(=)
    module procedure assign_in  ! expected-error {{First argument of defined assignment at (1) must be INTENT(OUT) or INTENT(INOUT)}}
    module procedure assign_inout
  end interface
contains
  real function add_rr(a, b)
    real, intent(in) :: a, b
    add_rr = a + b
  end function
  type(t) function add_rt(a, b)
    real, intent(in) :: a
    type(t), intent(in) :: b
    add_rt%v = a + b%v
  end function
  logical function not_two(a, b)
    type(t), intent(in) :: a, b
    not_two = a%v > b%v
  end function
  type(t) function times_inout(a, b)
    type(t), intent(inout) :: a
    type(t), intent(in) :: b
    times_inout%v = a%v * b%v
  end function
  subroutine assign_in(a, b)
    type(t), intent(in) :: a
    integer, intent(in) :: b
  end subroutine
  subroutine assign_inout(a, b)
    type(t), intent(inout) :: a
    real, intent(in) :: b
    a%v = b
  end subroutine
end module
! zor-count: 0 4
