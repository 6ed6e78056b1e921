! zor-env: ZOR_DUMP=
! zor-files: dump-units.inc
! One line record per stored line, the INCLUDE line replaced by the included
! lines; a unit without executable statements writes add_code([]) and no
! del; statement-list numbers keep rising from one unit to the next.
subroutine a
  real, parameter :: x = 1.0
end subroutine a
subroutine b
  real :: x
  x = 1.0
end subroutine b
program u
  include 'dump-units.inc'
  y = 2.0
end program u
