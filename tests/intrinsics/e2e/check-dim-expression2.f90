! SPREAD may add one dimension to an array expression, not two.
subroutine wrong(x)
  real, intent(in) :: x(:)
  print *, spread(x + 1, 2, 2)
  print *, spread(x + 1, 3, 2) ! expected-error {{DIM parameter at (1) is out of range}}
end subroutine wrong
