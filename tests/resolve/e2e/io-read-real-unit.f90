! READ (x) alone: an INTEGER x is the unit, a CHARACTER x the format; a
! REAL x is neither.
program read_real_unit
  integer :: i
  character(len=8) :: f
  real :: x
  i = 5
  f = '(a)'
  read (i)
  read (f)
  read (x)                 ! expected-error {{UNIT specification at (1) must be an INTEGER expression or a CHARACTER variable}}
end program read_real_unit
