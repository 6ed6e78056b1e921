! The dummies of a second definition are compared in order with the first.
subroutine s(a, b)
  integer :: a
  real :: b ! expected-error@-2 {{Differing types REAL(4) and INTEGER(4) in formal arguments at (1) and (2)}}
end subroutine s

subroutine s(a, b)
  integer :: a
  integer :: b
end subroutine s
