! A BIND(C) variable cannot be a POINTER (nor ALLOCATABLE).
module dbpv
  use, intrinsic :: iso_c_binding
  implicit none
  integer(c_int), bind(c) :: plain
  integer(c_int), bind(c), pointer :: shared ! expected-error {{Variable 'shared' at (1) cannot have both the POINTER and BIND(C) attributes}}
end module dbpv
