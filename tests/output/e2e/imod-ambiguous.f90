! A program named like an entity of the module makes that name ambiguous,
! which is reported where the name is used; the other names are unharmed.
program c_int
  use iso_c_binding
  implicit none
  integer(c_long) :: l
  integer(c_int) :: i ! expected-error {{Name 'c_int' at (1) is an ambiguous reference to 'c_int' from current program unit}}
  l = 1
end program c_int
