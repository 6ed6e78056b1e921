! REC= with an internal file.
program io_internal
  character(len=10) :: line
  integer :: n
  line = '   12'
  read (line, '(i5)') n
  read (line, '(i5)', rec=2) n   ! expected-error {{REC tag at (1) is incompatible with an internal file}}
end program io_internal
