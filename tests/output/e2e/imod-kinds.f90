! The kinds and constants of the intrinsic modules in declarations and
! expressions: C kinds, the C character constants, the C pointer types with
! their null constants, renamed names of iso_fortran_env and its named kinds.
program kinds
  use iso_c_binding
  use iso_fortran_env, only: output_unit, stdin => input_unit, int8, int64, real32, real64
  implicit none
  integer(c_int) :: i
  integer(c_long) :: l
  integer(c_size_t) :: n
  integer(c_intptr_t) :: addr
  integer(c_signed_char) :: b
  real(c_float) :: x
  real(c_double) :: d
  complex(c_double_complex) :: z
  character(kind=c_char, len=2) :: s
  type(c_ptr) :: p
  type(c_funptr) :: f
  integer(int8) :: tiny8
  integer(int64) :: big
  real(real32) :: single
  real(real64) :: double
  integer, parameter :: sizes(3) = (/ c_long, c_size_t, c_intptr_t /)
  integer :: widths(sizes(1))
  i = 1_c_int
  l = 2_c_long
  n = int(huge(i), c_size_t) - 1_c_size_t
  addr = 0
  b = 3
  x = 1.0_c_float
  d = 2.0_c_double
  z = (1.0_c_double, 2.0_c_double)
  s = c_null_char // c_new_line
  p = c_null_ptr
  f = c_null_funptr
  widths = 0
  tiny8 = 127_int8
  big = huge(0_int64)
  single = 1.0_real32
  double = real(single, real64)
  if (c_associated(p)) i = 2
  write (output_unit, *) i, l, n, addr, b, x, d, z, len(s), stdin, size(widths), tiny8, big, double
end program kinds
