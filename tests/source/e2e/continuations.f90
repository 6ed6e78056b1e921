! Free-form continuation lines, with comment and blank lines between them.
program continuations
  character(len=40) :: s
  integer :: i
  i = 1 + &   ! a comment after the '&'

     ! a comment line
      & 2
  s = 'a&
      &b& ! still in the string'
  i = i &
    + 3; s = "x"
end program continuations
