! Under an array mask a WHERE assignment needs an array target of the
! mask's rank: a scalar one is refused too.
subroutine wst(a)
  real, intent(inout) :: a(:,:)
  where (a > 1.0) ! expected-error {{Rank mismatch between WHERE mask at (1) and array assignment at (2)}}
    a = 1.0
  elsewhere
    a(1, 1) = 0.0
  end where
end subroutine wst
