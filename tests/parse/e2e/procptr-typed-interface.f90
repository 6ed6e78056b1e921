! PROCEDURE ( type-spec ) gives an implicit interface with that result type:
! pointers, dummies and module variables, of intrinsic and derived types,
! also used from a module file.
module pti
  implicit none
  type :: pt
    integer :: i
  end type
  procedure(real(8)), pointer :: fp => null()
  procedure(real), pointer :: gp
  procedure(integer), pointer :: hp
  procedure(double precision), pointer :: dp
contains
  real function integrate(f, a, b)
    procedure(real) :: f
    real, intent(in) :: a, b
    integrate = (b - a) * (f(a) + f(b)) / 2
  end function
  function mk(g) result(r)
    procedure(type(pt)) :: g
    type(pt) :: r
    r = g(1)
  end function
  subroutine chars(h)
    procedure(character(len=8)) :: h
    print *, h(3)
  end subroutine
end module pti

program pti_use
  use pti
  implicit none
  real(8), external :: ext8
  real, external :: sq
  integer, external :: isq
  real(8) :: y
  fp => ext8
  dp => fp
  gp => sq
  hp => isq
  y = fp(2d0) + dp(1d0) + gp(1.0) + hp(2)
  print *, y, integrate(sq, 0.0, 1.0), integrate(gp, 0.0, 2.0)
end program pti_use
