! More parse-time messages of the input/output statements.
subroutine io_errors2(line, s)
  character(*), intent(in) :: line
  integer, intent(in) :: s
  integer :: n
  write (line, '(a)') 'x'        ! expected-error {{Internal file 'line' at (1) is INTENT(IN)}}
  read (5, *, iostat=s) n        ! expected-error {{Variable tag cannot be INTENT(IN) at (1)}}
  close (status='keep')          ! expected-error {{Missing unit specification in CLOSE statement at (1)}}
  flush (iostat=n)               ! expected-error {{Missing unit specification in FLUSH statement at (1)}}
  wait (id=n)                    ! expected-error {{Missing unit specification in WAIT statement at (1)}}
  print 10 n                     ! expected-error {{Syntax error in PRINT statement at (1)}}
  read (5, *, fmt=*) n           ! expected-error {{Duplicate format specification at (1)}}
  write (6, *) n n               ! expected-error {{Syntax error in WRITE statement at (1)}}
  read (5, *) s                  ! expected-error {{Variable 's' in input list at (1) cannot be INTENT(IN)}}
10 format (i5)
end subroutine io_errors2
