! Two definitions of a function must agree in PURE.
pure function f(a) ! expected-error {{Differing PURE attribute in FUNCTION 'f' at (1) and (2)}}
  integer, intent(in) :: a
  integer :: f
  f = a
end function f

function f(a)
  integer, intent(in) :: a
  integer :: f
  f = a
end function f
