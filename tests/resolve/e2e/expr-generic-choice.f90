! zor-args: -v
! A generic reference binds to the specific whose dummies fit the actual
! arguments by type, kind and rank, and a defined operator to its function.
module pick
  implicit none
  interface twice
    module procedure twice_i, twice_r, twice_v
  end interface
  interface operator(.half.)
    module procedure half_r
  end interface
contains
  integer function twice_i(n)
    integer, intent(in) :: n
    twice_i = 2 * n
  end function twice_i
  real function twice_r(x)
    real, intent(in) :: x
    twice_r = 2.0 * x
  end function twice_r
  function twice_v(v) result(w)
    real, intent(in) :: v(:)
    real :: w(size(v))
    w = 2.0 * v
  end function twice_v
  real function half_r(x)
    real, intent(in) :: x
    half_r = x / 2.0
  end function half_r
end module pick
program choose
  use pick
  implicit none
  integer :: i
  real :: x, v(3)
  read *, i, x, v
  i = twice(i)
  x = twice(x) + (.half. x)
  v = twice(v)
  print *, i, x, v
end program choose
