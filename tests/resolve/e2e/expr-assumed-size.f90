! A whole assumed-size array may be passed on as an actual argument but
! not used otherwise (not even inside an expression that is an actual
! argument); a section of it must give its last upper bound everywhere.
subroutine expr_assumed_size(a, n)
  real :: a(*), x
  integer :: n
  call t(a)
  call t(a(2:))        ! expected-error {{Size of assumed size array is unknown at (1)}}
  call t(a(1:n) + 1.0)
  x = a(n) + sum(a(1:n))
end subroutine expr_assumed_size
