! Against a definition with one dummy, only the call with two arguments is
! inconsistent.
subroutine one
  call f(1)
end subroutine one

subroutine f(i)
  integer :: i
end subroutine f

subroutine two
  call f(1, 2)
end subroutine two
! expected-warning@-7 154 {{Inconsistent number of arguments in reference to 'f' at (1) and (2)}}
! zor-exit: 1
! zor-count: 1 0
