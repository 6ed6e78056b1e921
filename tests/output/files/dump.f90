program dump
  implicit none
  integer :: x
  x = 0
  include 'dump.inc'
  include 'dump.inc'
  include 'dump.inc'
  include 'dump.inc'
  include 'dump.inc'
  include 'dump.inc'
  include 'dump.inc'
  include 'dump.inc'
  print *, x
end program dump
