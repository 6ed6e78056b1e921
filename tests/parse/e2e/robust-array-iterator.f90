! An implied DO in an array constructor whose closing parenthesis is
! missing.
program p
  integer :: j
  integer, parameter :: e(2) = [(j, j = 1, 2] ! expected-error {{Syntax error in array constructor at (1)}}
end program p
