! Actual lists of references without a definition are compared with the
! newest one: types (warning 155) and pointer-ness (warning 156).
subroutine one
  call f(1.0)
  call h(2.0)
end subroutine one

subroutine two
  real, pointer :: p
  call f(1)  ! expected-warning 155 {{Inconsistent types (INTEGER(4)/REAL(4)) in actual argument lists at (1) and (2)}}
  call h(p)  ! expected-warning 156 {{Inconsistent pointer usage between (1) and (2)}}
end subroutine two
! zor-exit: 1
! zor-count: 2 0
