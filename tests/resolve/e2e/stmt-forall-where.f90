! FORALL targets must mention every index and not assign one; WHERE masks
! and assignments must agree in rank.  None of these ends the walk.
program forall_where
  integer :: i, j
  real :: a(4), b(4, 4), x
  logical :: m(4), m2(4, 4)
  forall (i = 1:4)
    x = a(i)               ! expected-error {{Left side of assignment at (1) in FORALL block must contain the 'i' iterator}}
  end forall
  forall (i = 1:4)
    i = 2                  ! expected-error {{FORALL iterator variable 'i' at (1) cannot be assigned in FORALL block}}
  end forall
  forall (i = 1:4, j = 1:4, i /= j) b(i, j) = 0.0
  forall (i = 1:4:0) a(i) = 0.0    ! expected-error {{FORALL stride at (1) cannot be zero}}
  forall (i = 1:4, j = 1:i) b(i, j) = 1.0    ! expected-error {{Forall iterator 'i' cannot appear in subscript/stride expression at (1)}}
  where (m)
    b = 1.0                ! expected-error@-1 {{Rank mismatch between WHERE mask at (1) and array assignment at (2)}}
  end where
  where (m)
    a = 1.0
  elsewhere (m2)           ! expected-error@-2 {{Rank mismatch in WHERE block at (1) and (2)}}
    a = 2.0
  end where
  m = a > 0.0
end program forall_where
