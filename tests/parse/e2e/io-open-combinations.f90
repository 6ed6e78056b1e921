! OPEN specifiers that cannot go together when their values are known:
! FILE= with STATUS='SCRATCH', POSITION= with ACCESS='DIRECT'.
subroutine ioc(name)
  character(len=*), intent(in) :: name
  open (10, status='SCRATCH')
  open (11, file=name, status='old', position='append')
  open (12, file=name, access='direct', recl=80, form='unformatted')
  open (13, file=name, status='scratch') ! expected-error {{FILE tag at (1) cannot be given with STATUS='SCRATCH'}}
end subroutine ioc
