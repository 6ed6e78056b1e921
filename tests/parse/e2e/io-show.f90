! zor-args: -v
! The tree of input/output statements: READ and WRITE followed by their
! transfer nodes and a DT_END, the unit * as -1, an implied DO, the
! specifier lists of OPEN, CLOSE and REWIND, INQUIRE with IOLENGTH.
program t
  integer :: n
  real :: x
  character(len=20) :: line
  write (*, *) n, x
  read (5, 100, end=99, err=98) n
100 format (I5, 2X, F10.3)
  write (line, '(a)') 'hi'
  print *, (n, n = 1, 2)
  open (10, file='f', status='old')
  close (10)
  rewind 10
  inquire (iolength=n) x
98 continue
99 continue
end program t
