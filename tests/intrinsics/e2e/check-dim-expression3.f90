! SIZE along a dimension a section expression does not have.
subroutine wrong(m)
  real, intent(in) :: m(:,:)
  print *, size(m(:, 1) * 2, 1)
  print *, size(m(:, 1) * 2, 2) ! expected-error {{DIM parameter at (1) is out of range}}
end subroutine wrong
