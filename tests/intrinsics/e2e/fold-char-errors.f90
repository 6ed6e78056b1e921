! Repetition counts that are negative or do not fit a machine integer.
program charerr
  character(len=*), parameter :: a = repeat('ab', -1) ! expected-error {{Invalid second argument of REPEAT at (1)}}
  character(len=*), parameter :: b = repeat('', 10000000000_8) ! expected-error {{Invalid second argument of REPEAT at (1)}}
  integer, parameter :: c = len(repeat('x', 0)) + scan('ab', 'b')
end program charerr
