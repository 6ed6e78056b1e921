! INCLUDE files that include each other sixteen times at each of six levels
! would add 35 million lines from 7 small files; the fan-out is refused
! before any of it is made.
! zor-files: include-fanout/f0.inc include-fanout/f1.inc include-fanout/f2.inc
! zor-files: include-fanout/f3.inc include-fanout/f4.inc include-fanout/f5.inc
! zor-files: include-fanout/f6.inc
! expected-fatal@none {{INCLUDE files expand the source beyond 16777216 lines}}
program include_fanout
  integer :: x
  x = 0
  include 'include-fanout/f6.inc'
  print *, x
end program include_fanout
