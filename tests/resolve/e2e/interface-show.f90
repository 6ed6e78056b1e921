! zor-args: -v
! The display of a module's interface lists: an operator block (a unary and
! a binary specific, newest first) and a defined operator are shown with the
! namespace; the generic name is a procedure symbol.
module ops
  implicit none
  type :: t
    integer :: n
  end type t
  interface operator(-)
    module procedure neg, minus
  end interface operator(-)
  interface operator(.twice.)
    module procedure neg
  end interface
  interface pick
    module procedure neg
  end interface pick
contains
  function neg(a) result(r)
    type(t), intent(in) :: a
    type(t) :: r
    r%n = -a%n
  end function neg
  function minus(a, b) result(r)
    type(t), intent(in) :: a, b
    type(t) :: r
    r%n = a%n - b%n
  end function minus
end module ops
