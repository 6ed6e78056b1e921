! Outside its module a type whose components are PRIVATE, one by one or by
! a PRIVATE statement in the type, has no structure constructor; a type
! holding a component of such a type still has one.
module spd
  implicit none
  type :: hidden
    private
    integer :: n = 0
  end type
  type :: holder
    type(hidden) :: h
    integer :: k
  end type
contains
  function make() result(x)
    type(hidden) :: x
    x = hidden(2)
  end function
end module spd

program spd_use
  use spd
  implicit none
  type(holder) :: o
  type(hidden) :: x
  o = holder(make(), 3)
  x = hidden(1) ! expected-error {{Components of structure constructor 'hidden' at (1) are PRIVATE}}
end program spd_use
