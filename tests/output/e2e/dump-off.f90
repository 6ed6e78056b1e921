! zor-no-file: dump-off.zor
! Without ZOR_DUMP in the environment no dump file is created.
program off
  integer :: i
  i = 1
end program off
