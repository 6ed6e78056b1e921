! Operator expressions: missing operands, parentheses and defined-operator
! names.
program operators
  k = 2 **  ! expected-error {{Expected exponent in expression at (1)}}
  k = (1 + 2  ! expected-error {{Expected a right parenthesis in expression at (1)}}
  k = 1 +  ! expected-error {{Syntax error in expression at (1)}}
  l = a .and_b. c  ! expected-error {{Bad character '_' in OPERATOR name at (1)}}
  l = a .x1. c  ! expected-error {{Bad character '1' in OPERATOR name at (1)}}
  l = .not. .not. a  ! expected-error {{The name 'not' cannot be used as a defined operator at (1)}}
  k = - 2 ** 2 + 2 ** 3 ** 2
  l = .not. a .and. b .or. c .eqv. d .neqv. e
  l = x .myop. y .myop. z
end program operators
