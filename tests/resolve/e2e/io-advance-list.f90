! ADVANCE= with list-directed formatting.
program io_advance
  real :: x
  x = 1.0
  write (*, *, advance='no') x   ! expected-error {{ADVANCE tag at (1) is incompatible with list directed format (*)}}
end program io_advance
