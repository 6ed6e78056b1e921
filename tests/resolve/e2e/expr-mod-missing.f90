program expr_mod_missing
  integer :: i
  i = mod(a=1)         ! expected-error {{Missing actual argument 'p' in call to 'mod' at (1)}}
end program expr_mod_missing
