! zor-args: -v
! Named constants folded exactly: integer overflow keeps the exact value,
! division by zero gives HUGE, integer powers, real rounding, a complex
! product and character comparison with blank padding.
program fold
  integer(8), parameter :: big = 2147483647 + 1 ! expected-warning 131 {{Integer overflow at (1)}}
  integer, parameter :: dz = 7 / 0 ! expected-warning 133 {{Integer division by zero at (1)}}
  integer, parameter :: ndz = -7 / 0 ! expected-warning 133 {{Integer division by zero at (1)}}
  integer, parameter :: p0 = 0 ** 0, ph = 2 ** (-1), pm = (-1) ** (-3)
  real, parameter :: third = 1.0 / 3.0
  real(8), parameter :: s8 = 0.1d0 + 0.2d0
  complex, parameter :: w = (1.0, 2.0) * (3.0, -1.0)
  logical, parameter :: eq = 'ab' == 'ab   ', lt = 'ab' < 'ab a'
end program fold
