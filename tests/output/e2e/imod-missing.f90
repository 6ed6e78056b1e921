! Names and operators that an intrinsic module lacks are reported like the
! missing names of a module file; the names it has are still made.
program p
  use iso_fortran_env, only: output_unit, int64 => int_64, operator(+) ! expected-error {{Symbol 'int_64' referenced at (1) not found in module 'iso_fortran_env'}} expected-error {{Intrinsic operator '+' referenced at (1) not found in module 'iso_fortran_env'}}
  use iso_c_binding, only: c_int, c_integer ! expected-error {{Symbol 'c_integer' referenced at (1) not found in module 'iso_c_binding'}}
  implicit none
  integer(c_int) :: i
  i = output_unit
end program p
