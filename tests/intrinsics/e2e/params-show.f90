! zor-args: -v
! Named constants whose values come from folded intrinsic references; each
! intrinsic name used becomes a symbol marked as an intrinsic function.
module kinds
  integer, parameter :: dp = kind(1.0d0)
  integer, parameter :: wp = selected_real_kind(15, 307)
  integer, parameter :: i8 = selected_int_kind(18)
  integer, parameter :: big = huge(0)
  real(dp), parameter :: eps = epsilon(1.0_dp)
  real(dp), parameter :: three = real(3, dp)
  integer, parameter :: n = int(-3.7) + max(1, 5, 3)
  integer, parameter :: md = mod(-7, 3), mo = modulo(-7, 3)
  character, parameter :: nl = achar(65)
  integer, parameter :: l = len('hello') + len_trim('ab  ')
end module kinds
