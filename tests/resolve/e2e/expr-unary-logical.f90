! A numeric unary operator on a LOGICAL operand, with no defined operator
! for it.
program expr_unary_logical
  logical :: l
  l = .true.
  l = -l               ! expected-error {{Operand of unary numeric operator '-' at (1) is LOGICAL(4)}}
end program expr_unary_logical
