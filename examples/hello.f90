! A small program to try zor on: zor checks it and prints the count line.
program hello
  implicit none
  integer, parameter :: n = 3
  integer :: i
  real :: x(n)
  do i = 1, n
    x(i) = 2.0 ** i
  end do
  print *, 'Powers of two:', x
end program hello
