! zor-env: ZOR_DUMP=
! A control character in a string, here a tab, is written as an escape in
! the line record and in the constant, so each record stays one line.
program tab
  character(len=3) :: s
  s = 'a	b'
end program tab
