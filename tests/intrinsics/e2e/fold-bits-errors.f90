! Bit intrinsics in named constants whose position, shift or size lies
! outside the bit size of the first argument's kind.
program bitserr
  logical, parameter :: a = btest(1_1, 8) ! expected-error {{POS argument of BTEST() intrinsic out of range at (1)}}
  integer, parameter :: b = ibset(0, 32) ! expected-error {{POS argument of IBSET is out of range at (1)}}
  integer, parameter :: c = ibclr(0, -1) ! expected-error {{POS argument of IBCLR is out of range at (1)}}
  integer, parameter :: d = ibits(1, 30, 3) ! expected-error {{Size of bit-field in IBITS intrinsic exceeds BIT_SIZE at (1)}}
  integer, parameter :: e = ibits(1, 0, -1) ! expected-error {{Invalid third argument of IBITS at (1)}}
  integer(2), parameter :: f = ishft(1_2, 17) ! expected-error {{SHIFT argument of ISHFT() intrinsic is out of range at (1)}}
  integer, parameter :: g = ishftc(1, 1, 33) ! expected-error {{SIZE argument of ISHFTC() intrinsic is out of range at (1)}}
  integer, parameter :: h = ishftc(1, 4, 3) ! expected-error {{SHIFT argument of ISHFTC intrinsic is out of range at (1)}}
end program bitserr
