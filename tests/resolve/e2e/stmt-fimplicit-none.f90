! zor-args: -fimplicit-none
! -fimplicit-none leaves every letter without an implicit type.
program no_implicit
  integer :: k
  k = 1
  x = 1.0                  ! expected-error {{Symbol 'x' at (1) has no IMPLICIT type}}
  print *, k
end program no_implicit
