! Dummies of two definitions must agree in INTENT.
subroutine v(a, b)
  integer, intent(in) :: a
  integer, intent(out) :: b ! expected-error@-2 {{Differing INTENT attributes in formal arguments at (1) and (2)}}
  ! expected-warning@-3 158 {{INTENT(OUT) variable 'b' at (1) is never set}}
end subroutine v

subroutine v(a, b)
  integer, intent(in) :: a
  integer, intent(inout) :: b
end subroutine v
