! zor-args: -v
! Named constants folded from inquiries about variables, bounds of named
! constants, MIN and MAX of mixed kinds (their common type), the
! procedures of the intrinsic modules that fold, the C kinds, and the
! extended-kind specifics.  gfortran refuses two of these lines: MAX of
! an INTEGER and a REAL (here the arguments take their common type) and
! IEEE_SUPPORT_NAN in a constant (here it is .TRUE., as every real kind of
! the target has NaNs).
program vals
  use iso_c_binding, only: c_long, c_size_t, c_intptr_t
  use ieee_arithmetic, only: ieee_support_nan, ieee_support_rounding, ieee_nearest, &
      ieee_selected_real_kind
  implicit none
  integer :: i
  integer :: a(3,4,5)
  real :: x
  character(len=7) :: cv
  integer, parameter :: b(2,0:2) = reshape([1, 2, 3, 4, 5, 6], [2, 3])
  integer, parameter :: s1 = size(a), s2 = size(a, 2), s3 = lbound(a, 1), s4 = ubound(a, 3)
  integer, parameter :: s5(3) = shape(a)
  integer, parameter :: s6 = kind(a), s7 = huge(a), s8 = bit_size(a), s9 = digits(x)
  integer, parameter :: s10 = len(cv), s11 = lbound(b, 2), s12 = ubound(b, 2)
  integer, parameter :: s13(2) = lbound(b), s14(2) = ubound(b)
  integer, parameter :: s15(2) = lbound(b + 1), s16(2) = ubound(b + 1), s17 = ubound(b * 2, 2)
  integer(8), parameter :: m1 = max(1_8, 2)
  integer, parameter :: m2 = kind(max(1_8, 2)), m3 = kind(max(1.0, 2.0d0))
  real(8), parameter :: m4 = max(1.0, 2.0d0)
  real, parameter :: m5 = amax0(1, 2), m6 = max(1, 2.5)
  logical, parameter :: i1 = ieee_support_nan(1.0), i2 = ieee_support_rounding(ieee_nearest)
  integer, parameter :: i3 = ieee_selected_real_kind(6), i4 = ieee_selected_real_kind(15, 300)
  integer, parameter :: c1 = c_long, c2 = c_size_t, c3 = c_intptr_t
  integer, parameter :: r1 = len(repeat('ab', 2**20)), r2 = len(repeat('a', 2**24))
  real(10), parameter :: e1 = sqrt(4.0_10), e2 = cos(0.0_10)
  ! Intrinsic references as the elements of constructors, also inside an
  ! implied DO whose variable is their argument.
  integer, parameter :: k1(2) = (/ abs(-1), huge(1) /), k2(3) = [(max(i, 2), i = 1, 3)]
  real, parameter :: k3(3) = [(sqrt(real(i)), i = 1, 3)]
  integer, parameter :: k4(3) = [(ibset(0, i), i = 0, 2)], k5(2) = [size(a), len(cv)]
  integer, parameter :: k6(3) = [(size(a, i) + 1, i = 1, 3)]
  integer, parameter :: k7(3) = [(ubound(b, 1 + i / 2), i = 1, 3)]
end program vals
