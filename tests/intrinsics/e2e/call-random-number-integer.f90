! The same for RANDOM_NUMBER, even with an external subroutine of that name
! later in the file.
program draw
  integer :: n
  call random_number(n) ! expected-error {{'harvest' argument of 'random_number' intrinsic at (1) must be REAL}}
  print *, n
end program draw

subroutine random_number(n)
  integer, intent(out) :: n
  n = 4
end subroutine random_number
