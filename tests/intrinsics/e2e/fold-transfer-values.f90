! zor-args: -v
! TRANSFER folded in named constants: integer, character, real, complex
! and logical images, round trips through integers, array results and a
! structure taken apart and rebuilt.
program xfer
  implicit none
  type pair
    integer(2) :: lo, hi
  end type pair
  type tagged
    character(len=3) :: name
    integer(1) :: tag
    integer(2) :: v(2)
  end type tagged
  integer, parameter :: one = transfer(1.0, 0)
  integer(2), parameter :: ab = transfer('AB', 0_2)
  real(8), parameter :: back8 = transfer(transfer(0.1d0, 0_8), 0.1d0)
  real(10), parameter :: back10 = transfer(transfer(-2.5_10, [0_2]), 1.0_10)
  complex, parameter :: z = transfer(transfer((1.0, -2.0), 0_8), (0.0, 0.0))
  logical, parameter :: t = transfer(transfer(.true., 0_8), .false.)
  integer(1), parameter :: bytes(4) = transfer(258, [0_1])
  character(len=2), parameter :: halves(2) = transfer('ABCD', ['xy'])
  type(pair), parameter :: p = transfer(65539, pair(0_2, 0_2))
  integer, parameter :: q = transfer(pair(-1_2, 2_2), 0)
  type(tagged), parameter :: g = transfer([1145258561, 262147], tagged('', 0_1, [0_2, 0_2]))
  integer(1), parameter :: gb(6) = transfer(tagged('ab', 7_1, [-2_2, 1_2]), 0_1, 6)
end program xfer
