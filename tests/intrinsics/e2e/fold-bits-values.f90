! zor-args: -v
! Bit intrinsics folded in named constants of several integer kinds.
program bits
  integer, parameter :: a = ior(iand(12, 10), ieor(1, 3))
  integer(1), parameter :: b = ishft(1_1, 7)
  integer, parameter :: c = ishftc(1, -1, 3) + ibits(14, 1, 3)
  integer(8), parameter :: d = not(ibset(0_8, 63))
  logical, parameter :: e = btest(8, 3)
  integer(2), parameter :: f = ibclr(-1_2, 15)
  integer, parameter :: g(3) = ishft([1, 2, 4], -1)
end program bits
