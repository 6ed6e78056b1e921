! A character literal continued on a line without a leading '&' is reported.
program string_missing_ampersand
  character(len=8) :: s
  s = 'ab&
    cd'   ! expected-error {{Missing '&' in continued character constant at (1)}}
end program string_missing_ampersand
