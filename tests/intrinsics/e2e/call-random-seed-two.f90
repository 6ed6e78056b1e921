! RANDOM_SEED takes at most one of SIZE, PUT and GET.
subroutine reseed(seed)
  integer, intent(inout) :: seed(:)
  integer :: n
  call random_seed(size=n)
  call random_seed(put=seed)
  call random_seed(get=seed, size=n) ! expected-error {{Too many arguments in call to 'random_seed' at (1)}}
end subroutine reseed
