! The specifiers of input/output statements may pass names that are typed
! implicitly and met there first to functions; the dump writes them as
! variables (they were an internal error of the dump).
! zor-env: ZOR_DUMP=
program io_specifiers
  character(len=8), external :: fname
  integer, external :: length
  open (10, file=fname(k), recl=length(m), iostat=ios)
  inquire (file=fname(k + 1), number=num)
  write (10, *, iostat=ios) num
  close (10, status=fname(j))
end program io_specifiers
