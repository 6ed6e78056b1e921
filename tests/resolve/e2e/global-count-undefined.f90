! References to an undefined external procedure with different numbers of
! arguments are compared at the end of the file.
subroutine one
  call f(1)
end subroutine one

subroutine two
  call f(1, 2)
end subroutine two
! expected-warning@-2 154 {{Inconsistent number of arguments in reference to 'f' at (1) and (2)}}
! zor-exit: 1
! zor-count: 1 0
