! Prefix and suffix errors of procedure headings.
module prefixes
contains
  elemental recursive function f(x)   ! expected-error {{ELEMENTAL attribute conflicts with RECURSIVE attribute at (1)}}
  pure pure subroutine s()            ! expected-error {{Duplicate PURE attribute specified at (1)}}
  function g(x) junk                  ! expected-error {{Unexpected junk after function declaration at (1)}}
  function g2(x) result(r) junk       ! expected-error {{Syntax error in procedure suffix at (1)}}
  subroutine t(x) result(y)           ! expected-error {{Syntax error in SUBROUTINE statement at (1)}}
  function h(x, h)                    ! expected-error {{Name 'h' at (1) is the name of the procedure}}
  function k(x) bind(c, name=3)       ! expected-error {{BIND name at (1) must be a scalar CHARACTER initialization expression}}
end module prefixes                   ! expected-error {{CONTAINS block at (1) is empty}}
