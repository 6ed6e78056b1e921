! Through USE, a reference that fits neither the generic's specifics nor the
! intrinsic it extends.
module expr_generic_extends_bad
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
end module expr_generic_extends_bad

program expr_generic_extends_bad_p
  use expr_generic_extends_bad
  implicit none
  print *, sqrt(4)   ! expected-error {{Type of argument 'x' in call to 'sqrt' at (1) should be REAL(4), not INTEGER(4)}}
end program expr_generic_extends_bad_p
