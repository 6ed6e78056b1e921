! Namelist members need a constant length and an explicit shape with
! constant bounds.
subroutine lists(n, s, v)
  integer :: n
  character(len=*) :: s
  real :: v(n)
  namelist /by_length/ s   ! expected-error {{Variable 's' at (1) cannot have a variable length and be in a NAMELIST}}
  namelist /by_bounds/ v   ! expected-error {{Variable 'v' at (1) must have constant bounds to be in a NAMELIST}}
  print *, n
end subroutine lists
