! A binding label, blanks trimmed, must be a C identifier.
module bli
  use, intrinsic :: iso_c_binding
  implicit none
  integer(c_int), bind(c, name='  _Ok9  ') :: ok = 0
  integer(c_int), bind(c, name=' ') :: unlabelled = 0
  integer(c_int), bind(c, name='two words') :: bad = 0 ! expected-error {{Invalid C identifier in BIND name at (1)}}
end module bli
