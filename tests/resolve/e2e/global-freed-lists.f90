! References whose argument lists are freed before the end of the file
! (folded away, or in a unit that fails) are forgotten with their lists.
subroutine a
  character(len=5), external :: h
  integer :: n
  real, external :: g
  n = kind(h(1)) + digits(g(2))
  print *, n
end subroutine a

subroutine b
  character(len=5), external :: h
  print *, h(1, 2)
  call s(1)
end subroutine b

subroutine c
  call s(1, 2, 3)
  call s(4)  ! expected-warning 154 {{Inconsistent number of arguments in reference to 's' at (1) and (2)}}
end subroutine c
! The references of h in a were folded away with KIND and DIGITS: only b's
! remains, and nothing is said of h.
! zor-exit: 1
! zor-count: 1 0
