! A common block named in a BIND or SAVE statement must also appear in a
! COMMON statement, before or after.
module dcn
  use, intrinsic :: iso_c_binding
  implicit none
  bind(c) :: /early/
  integer(c_int) :: a, b
  common /early/ a
  common /late/ b
  bind(c) :: /late/, /nosuch/ ! expected-error {{COMMON block '/nosuch/' at (1) in a BIND statement does not appear in a COMMON statement}}
end module dcn
