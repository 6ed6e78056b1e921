! Renames and ONLY lists: an entity renamed is visible only under its local
! names; ONLY: c_loc still gives c_loc its result type; two USEs of
! ieee_arithmetic make each name once, with the names of ieee_exceptions.
! The original names of renamed entities stay free.
program p
  use iso_c_binding, only: null => c_null_ptr, c_loc, cptr => c_ptr
  use ieee_arithmetic
  use ieee_arithmetic, only: ieee_is_nan
  implicit none
  real, target :: t
  type(cptr) :: q
  type(ieee_flag_type) :: flag
  integer :: c_null_ptr
  type(c_ptr) :: r ! expected-error {{Derived type 'c_ptr' at (1) is being used before it is defined}}
  q = null
  q = c_loc(t)
  flag = ieee_overflow
  flag = ieee_divide_by_zero
  c_null_ptr = 0
end program p
