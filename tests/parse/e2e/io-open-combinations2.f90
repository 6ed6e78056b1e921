! POSITION= is for sequential access only.
subroutine ioc2()
  open (14, file='d.bin', access='Direct', recl=8, position='rewind') ! expected-error {{POSITION tag at (1) cannot be given with ACCESS='DIRECT'}}
end subroutine ioc2
