! Statements of Fortran 2003 and 2008 that parse with no message: ENUM
! with BIND(C), a procedure pointer assigned a procedure, CRITICAL, the
! SYNC statements, FLUSH and WAIT.
module kinds_f2008
  implicit none
  integer, parameter :: rk = 8
  enum, bind(c)
    enumerator :: red, green = 5, blue
  end enum
end module kinds_f2008

program f2008
  implicit none
  integer :: stat, colour, k
  character(len=40) :: text
  procedure(), pointer :: action => null()
  external :: shout
  colour = 6
  action => shout
  call action()
  critical
    k = colour + 1
  end critical
  sync all
  sync all (stat=stat)
  sync images (*)
  sync images (1, stat=stat, errmsg=text)
  sync memory
  flush 6
  flush (6, iostat=stat)
  open (20, file='f2008.tmp', status='replace')
  wait (20, iostat=stat)
  close (20, status='delete')
  if (stat /= 0) stop 3
end program f2008

subroutine shout()
  print *, 'called'
end subroutine shout
