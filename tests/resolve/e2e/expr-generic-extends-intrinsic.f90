! A generic interface that extends an intrinsic function: references whose
! arguments fit no specific of the interface bind to the intrinsic, in the
! module and through USE, without changing the generic's symbol.
module expr_generic_extends
  implicit none
  type t
    integer :: a = 1
  end type t
  interface sqrt
    module procedure tsqrt
  end interface sqrt
contains
  integer function tsqrt(y)
    type(t), intent(in) :: y
    tsqrt = y%a
  end function tsqrt
  real function inside(r)
    real, intent(in) :: r
    inside = sqrt(r) + sqrt(4.0)
  end function inside
end module expr_generic_extends

program expr_generic_extends_p
  use expr_generic_extends
  implicit none
  type(t) :: x
  real :: r
  r = 2.0
  print *, sqrt(x), sqrt(r), int(sqrt(2.0)), sqrt(4.0d0), inside(r)
end program expr_generic_extends_p
