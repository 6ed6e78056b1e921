! Bad INTERFACE statements are rejected without opening a block.
module m
  interface operator(=) ! expected-error {{Syntax error in generic specification at (1)}}
  interface operator (+ ! expected-error {{Syntax error in generic specification at (1)}}
  interface operator(.and.x) ! expected-error {{The name 'and' cannot be used as a defined operator at (1)}}
  interface operator(.a1.) ! expected-error {{Bad character '1' in OPERATOR name at (1)}}
  interface g h ! expected-error {{Syntax error in INTERFACE statement at (1)}}
  interfaceg ! expected-error {{Syntax error in INTERFACE statement at (1)}}
  abstract interface g ! expected-error {{Syntax error in INTERFACE statement at (1)}}
  interface assignment(==) ! expected-error {{Syntax error in INTERFACE statement at (1)}}
end module m
