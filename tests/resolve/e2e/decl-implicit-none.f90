! Under IMPLICIT NONE a name that no declaration types is an error, once.
subroutine implicit_none(n)
  implicit none
  integer :: n
  n = 1
  print *, x                   ! expected-error {{Symbol 'x' at (1) has no IMPLICIT type}}
  print *, x
end subroutine implicit_none
