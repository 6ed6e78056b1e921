! SAVE of a common block that no COMMON statement gives.
subroutine dcs
  real :: x
  common /here/ x
  save /here/
  save /gone/ ! expected-error {{COMMON block '/gone/' at (1) in a SAVE statement does not appear in a COMMON statement}}
  x = 1
end subroutine dcs
