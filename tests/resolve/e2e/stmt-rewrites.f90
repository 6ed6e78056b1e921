! zor-args: -v
! A WHERE with a scalar mask becomes IF / ELSE IF / ELSE; DO WHILE (.TRUE.)
! loses its condition, any other condition becomes IF (.NOT. c) EXIT at the
! top of the body.
program rewrites
  integer :: i, k
  logical :: m
  m = .true.
  i = 3
  where (m)
    k = 1
  elsewhere (i > 2)
    k = 3
  elsewhere
    k = 2
  end where
  do while (.true.)
    exit
  end do
  do while (i > 0)
    i = i - 1
  end do
end program rewrites
