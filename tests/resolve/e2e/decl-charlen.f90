! zor-args: -v
! A negative constant length is length zero after resolution.
program charlen
  character(len=-5) :: c
  c = 'x'
end program charlen
