! A variable with the SAVE attribute cannot be equivalenced into COMMON:
! COMMON storage is saved only as a whole block.  Without the attribute,
! and in a unit with a blanket SAVE, the same EQUIVALENCE is accepted.
subroutine eq_blanket
  real :: tol, x
  common /cfg/ tol
  equivalence (tol, x)
  save
  x = 1.0
end subroutine eq_blanket

subroutine eq_save
  integer, save :: n
  real :: tol
  common /cfg/ tol
  equivalence (tol, n)   ! expected-error {{SAVE attribute of 'n' at (1) conflicts with its EQUIVALENCE into COMMON 'cfg'}}
end subroutine eq_save
