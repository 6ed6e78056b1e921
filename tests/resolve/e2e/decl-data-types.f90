! Each DATA value must fit its element: no conversion between CHARACTER,
! LOGICAL and the numeric types.
program data_types
  integer :: i
  real :: r(3)
  data i / 1 /, r / 1.0, 2*'ab' /   ! expected-error {{Incompatible types in DATA statement at (1); attempted conversion of CHARACTER(1) to REAL(4)}}
end program data_types
