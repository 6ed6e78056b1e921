! Constructors far beyond the expansion budget are counted from their trip
! counts and refused where a constant is required, without being built.
program budget
  integer, parameter :: p(3) = [(i, i=1, 2147483647)]  ! expected-error {{Array constructor at (1) has more than 16777216 elements and cannot be expanded}}
  integer, parameter :: q(3) = [((i+j, j=1,i), i=1, 100000)]  ! expected-error {{Array constructor at (1) has more than 16777216 elements and cannot be expanded}}
  integer, parameter :: r(4) = [((i*j, j=1,2), i=1,2)]
  integer, parameter :: e(0) = [((j, j=1,0), i=1, 2147483647)]
end program budget
