! A second definition of an external procedure is compared with the
! first, whose unit is freed by then but for the procedure and its dummies.
subroutine dup(x, n)  ! expected-error {{Differing types INTEGER(4) and REAL(4) in formal arguments at (1) and (2)}}
  use iso_c_binding, only: c_int
  integer(c_int) :: n
  integer :: x(n)
end subroutine dup

subroutine dup(x, n)
  integer :: n
  real :: x(n)
end subroutine dup
! zor-exit: 2
! zor-count: 0 1
