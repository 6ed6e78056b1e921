! Data transfer items of an assumed-size array: bounded sections and
! elements are fine; a whole array or a section open at the top is not.
subroutine s(a, n)
  integer :: n
  real :: a(n, *)
  write (*, *) a(1:n, 1)
  write (*, *) a(2, 3), a(1:n, 2:4)
end subroutine s

subroutine t(b)
  real :: b(*)
  write (*, *) b(2:)   ! expected-error {{Size of assumed size array is unknown at (1)}}
end subroutine t
