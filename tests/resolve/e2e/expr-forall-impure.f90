! A function referenced in a FORALL body must be PURE.
program expr_forall_impure
  real :: a(5)
  integer :: i
  forall (i = 1:5) a(i) = g(real(i))   ! expected-error {{Function reference to non-PURE 'g' at (1) is inside a FORALL block}}
contains
  real function g(x)
    real, intent(in) :: x
    g = x
  end function g
end program expr_forall_impure
