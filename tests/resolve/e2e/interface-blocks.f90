! Interface blocks of every kind in a module and a procedure: generic names
! with module procedures and interface bodies, intrinsic and defined
! operators (unary minus goes into the list of binary minus), ASSIGNMENT(=),
! an abstract interface with a procedure pointer, and nameless blocks, with
! and without the generic name or operator repeated on END INTERFACE; the accessibility
! of generic names and operators given before and after their blocks.
module vectors
  implicit none
  private
  public :: vec, norm, operator(+), assignment(=), fp
  type :: vec
    real :: x, y
  end type vec

  interface norm
    module procedure norm_vec
    module procedure norm_real, norm_int
  end interface norm

  interface operator(+)
    module procedure add_vec
  end interface operator(+)

  interface operator(-)
    module procedure negate_vec, sub_vec
  end interface

  interface operator (.dot.)
    module procedure dot_vec
  end interface operator (.dot.)

  interface operator(==)
    module procedure eq_vec
  end interface operator(.eq.)

  interface assignment(=)
    module procedure assign_real
  end interface assignment(=)

  abstract interface
    function real_fun(x) result(y)
      real, intent(in) :: x
      real :: y
    end function real_fun
    subroutine action(v)
      import :: vec
      type(vec), intent(inout) :: v
    end subroutine action
  end interface

  procedure(real_fun), pointer :: fp => null()
  public :: operator(-), operator(.dot.), scale, apply
  public :: operator(.eq.)

  interface scale
    subroutine scale_ext(v, f)
      import :: vec
      type(vec), intent(inout) :: v
      real, intent(in) :: f
    end subroutine scale_ext
  end interface scale

contains

  real function norm_vec(v)
    type(vec), intent(in) :: v
    norm_vec = sqrt(v%x**2 + v%y**2)
  end function norm_vec

  real function norm_real(r)
    real, intent(in) :: r
    norm_real = abs(r)
  end function norm_real

  real function norm_int(i)
    integer, intent(in) :: i
    norm_int = real(abs(i))
  end function norm_int

  function add_vec(a, b) result(c)
    type(vec), intent(in) :: a, b
    type(vec) :: c
    c%x = a%x + b%x
    c%y = a%y + b%y
  end function add_vec

  function negate_vec(a) result(c)
    type(vec), intent(in) :: a
    type(vec) :: c
    c%x = -a%x
    c%y = -a%y
  end function negate_vec

  function sub_vec(a, b) result(c)
    type(vec), intent(in) :: a, b
    type(vec) :: c
    c%x = a%x - b%x
    c%y = a%y - b%y
  end function sub_vec

  real function dot_vec(a, b)
    type(vec), intent(in) :: a, b
    dot_vec = a%x*b%x + a%y*b%y
  end function dot_vec

  logical function eq_vec(a, b)
    type(vec), intent(in) :: a, b
    eq_vec = a%x == b%x .and. a%y == b%y
  end function eq_vec

  subroutine assign_real(v, r)
    type(vec), intent(out) :: v
    real, intent(in) :: r
    v%x = r
    v%y = r
  end subroutine assign_real

  subroutine apply(v, act)
    type(vec), intent(inout) :: v
    procedure(action) :: act
    interface
      real function weight(x)
        real, intent(in) :: x
      end function weight
      subroutine log_value(r)
        real, intent(in) :: r
      end subroutine log_value
    end interface
    call act(v)
    call log_value(weight(v%x))
  end subroutine apply

end module vectors
