! An intrinsic reference whose arguments fit no form of the intrinsic shows
! the intrinsic table's own message.
program expr_abs_args
  integer :: i
  i = abs(1, 2)        ! expected-error {{Too many arguments in call to 'abs' at (1)}}
end program expr_abs_args
