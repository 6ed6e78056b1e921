! A name that a failed MODULE PROCEDURE statement listed is not left in the
! operator's list, so listing it again is no duplicate.
module k
  type t
    real :: v
  end type
  public :: f
  interface operator(+)
    module procedure f, ` ! expected-error {{Syntax error in MODULE PROCEDURE statement at (1)}}
    module procedure f
  end interface
contains
  function f(x, y)
    type(t), intent(in) :: x, y
    type(t) :: f
    f%v = x%v + y%v
  end function
end module k
