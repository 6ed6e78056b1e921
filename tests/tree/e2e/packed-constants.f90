! Constant arrays of every packable type and kind, from implied DOs, lists,
! nested constructors, folded operations and elemental references, written
! to the module file, read back by the program, and cut into sections.  The
! module file and the dump hold the elements exactly, with the extremes of
! each kind, a negative zero and a denormal.
! zor-filter: ^ZOR module created on .* from packed-constants\.f90$
! zor-args: -v
! zor-env: ZOR_DUMP=
module packed
  implicit none
  integer, private :: i
  integer(1), parameter :: i1(4) = [(int(i, 1), i=-128, 127, 85)]
  integer(2), parameter :: i2(3) = [-32767_2 - 1_2, 0_2, 32767_2]
  integer, parameter :: i4(5) = [(i * i, i=1, 5)]
  integer(8), parameter :: i8(3) = [-9223372036854775807_8 - 1_8, 9223372036854775807_8, 0_8]
  real, parameter :: r4(5) = [0.1, -0.0, 3.4028235e38, 1.5e-45, (i * 0.5, i=1, 1)]
  real(8), parameter :: r8(3) = [(1d0 / i, i=1, 3)]
  real(10), parameter :: r10(2) = [0.1_10, -1.0e-4940_10]
  complex, parameter :: c4(2) = [(cmplx(i, -i), i=1, 2)]
  complex(8), parameter :: c8(1) = [(0.5d0, -0.0d0)]
  logical, parameter :: l4(3) = [(mod(i, 2) == 0, i=1, 3)]
  logical(1), parameter :: l1(2) = [.true._1, .false._1]
  integer, parameter :: nested(6) = [i4(1:2), [7, (i, i=8, 9)], 10]
  integer, parameter :: folded(5) = 2 * i4 - 1
  real, parameter :: converted(5) = i4
  integer, parameter :: absolute(3) = abs([-1, 2, -3])
end module packed

program use_packed
  use packed
  implicit none
  integer, parameter :: back(5) = i4(5:1:-1)
  integer, parameter :: picked(3) = i4([5, 1, 3])
  integer(8), parameter :: wide(2) = i8(1:2) / 2_8
  print *, i1, i2, i4, i8, r4, r8, r10, c4, c8, l4, l1
  print *, nested, folded, converted, absolute, back, picked, wide
end program use_packed
