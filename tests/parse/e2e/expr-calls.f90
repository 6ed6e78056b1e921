! Function references and their argument lists.
program calls
  x = f(a, b=1, 2)  ! expected-error {{Missing keyword name in actual argument list at (1)}}
  x = g(k=1, k=2)  ! expected-error {{Keyword 'k' at (1) has already appeared in the current argument list}}
  x = h(1 2)  ! expected-error {{Syntax error in argument list at (1)}}
  x = p(1) + 'it''s'(2:3)
  y = 1.eq.2
  z = 1.e5 + (1, 2.5d0) + .5 + 3.
end program calls
