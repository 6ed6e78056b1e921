! DATA statements whose values pair up with their elements: repeat
! factors (zero too), whole arrays and sections, nested and triangular
! implied DOs, substrings, numeric conversions, BOZ constants and
! structure constructors.
program data_pairing
  implicit none
  type pair
    integer :: i
    real :: r
  end type pair
  integer, parameter :: n = 4
  integer :: a(n), b(2, 3), c(2, 3), t(3, 3), i, j, k, m
  real :: x(10), y
  double precision :: d(2)
  complex :: z
  character(len=4) :: s(2), w
  logical :: flags(3)
  type(pair) :: p
  data a / 1, 2, 2*3 /
  data b / 0*9, 6*0 /
  data (x(i), i = 1, 10, 3) / 4*1.5 /, y / 2 /
  data ((t(i, j), j = i, 3), i = 1, 3) / 6*1 /
  data (c(1, j), j = 1, 3), (c(2, j), j = 1, 3) / 3*1, 3*2 /
  data d / 1, 2.5 /, z / (1.0, 2.0) /
  data s(1)(1:2), s(2) / 'ab', 'cdef' /, w / 'wxyz' /
  data flags / .true., 2*.false. /
  data k / z'7f' /, m / b'101' /
  data p / pair(1, 2.0) /
  print *, a, b, c, t, x, y, d, z, s, w, flags, k, m, p
end program data_pairing
