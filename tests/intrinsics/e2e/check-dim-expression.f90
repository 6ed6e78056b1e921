! A constant DIM beyond the rank of an array expression (not only of an
! array variable) is refused; DIMs within the rank pass.
subroutine fine(x, m)
  real, intent(in) :: x(:), m(:,:)
  print *, sum(x**2, dim=1), sum(m*2, dim=2), maxval(abs(m), 1), product((x), dim=1)
  print *, spread(x + 1, 2, 3), size(m + 1, 2), lbound(m(:, 1), 1)
end subroutine fine

subroutine wrong(x)
  real, intent(in) :: x(:)
  print *, sum(x**2, dim=2) ! expected-error {{DIM parameter at (1) is out of range}}
end subroutine wrong
