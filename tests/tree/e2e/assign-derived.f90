! Assignments and pointer assignments between values of one derived type
! reached by different routes: USE, host association, a SEQUENCE type
! declared twice, the C pointer types and their null constants.
module shapes
  implicit none
  type point
    real :: x = 0.0, y = 0.0
  end type point
end module shapes

subroutine mover(p)
  use shapes, only: spot => point
  implicit none
  type(spot), intent(inout) :: p
  type(spot), pointer :: q
  type(spot), target :: t
  t = p
  q => t
  p = q
  p = spot(1.0, 2.0)
end subroutine mover

subroutine seq_copy
  implicit none
  type pair
    sequence
    integer :: a, b
  end type pair
  type(pair) :: u
  u = pair(1, 2)
  call take(u)
contains
  subroutine take(v)
    type pair
      sequence
      integer :: a, b
    end type pair
    type(pair) :: v, w
    w = v
    v = w
  end subroutine take
end subroutine seq_copy

program main
  use iso_c_binding
  use shapes
  implicit none
  type(point) :: a, b
  type(point), pointer :: pa
  type(point), target :: ta = point(3.0, 4.0)
  type(c_ptr) :: cp
  type(c_funptr) :: fp
  a = b
  pa => ta
  a = pa
  cp = c_null_ptr
  fp = c_null_funptr
  if (c_associated(cp)) a = point(1.0, 1.0)
  call inner
contains
  subroutine inner
    type(point) :: c
    c = a
    a = c
  end subroutine inner
end program main
