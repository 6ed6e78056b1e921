! zor-args: -v
! Folded conversions, numeric and character functions, and elemental
! references over constant arrays, as named constants of a program.
program vals
  integer, parameter :: ik = selected_int_kind(2)
  integer(ik), parameter :: small = huge(0_ik)
  integer, parameter :: t(3) = abs([-1, 2, -3])
  real, parameter :: h = real(7) / 2
  complex, parameter :: z = cmplx(1, 2)
  integer, parameter :: c = iachar('?') + ichar(achar(127))
  character(len=2), parameter :: s = char(72) // achar(105)
  integer, parameter :: m = min(4, 2, 9) * nint(-2.5)
end program vals
