! An element of a folded constant array that overflows its kind is refused
! when the array is given to a named constant.
program over
  integer(8), parameter :: wide(2) = [2147483647_8, 1_8] + 1_8
  integer, parameter :: fits(2) = int(wide / 2)
  integer, parameter :: o(2) = [2147483647, 1] + [1, 1] ! expected-error {{Integer too big for its kind at (1)}}
end program over
