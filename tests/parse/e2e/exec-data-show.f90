! zor-args: -v
! Each DATA value is shown with its repeat count as it is read.
program d
  integer :: k(3), n
  character(len=2) :: c
  data k / 2*0, 7 /, n / -1 /
  data c / 'ab' /
end program d
