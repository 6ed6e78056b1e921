! BIND(C) statements that name common blocks, with and without NAME=,
! before or after the COMMON statement, mixed with variables, in a module
! and in a program.
module bind_common
  use iso_c_binding
  implicit none
  integer(c_int) :: a, b
  real(c_double) :: r
  integer(c_int) :: v
  bind(c) :: /early/
  common /cblock/ a, b
  common /other/ r
  common /early/ v
  bind(c) :: /cblock/
  bind(c, name='c_other') :: /other/
end module bind_common

program bind_common_program
  use iso_c_binding
  implicit none
  integer(c_int) :: x
  common /pblock/ x
  bind(c) /pblock/
end program bind_common_program
! zor-exit: 0
! zor-count: 0 0
