program expr_abs_keyword
  integer :: i
  i = abs(b=1)         ! expected-error {{Can't find keyword named 'b' in call to 'abs' at (1)}}
end program expr_abs_keyword
