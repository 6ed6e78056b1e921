! zor-args: -v
! zor-env: ZOR_DUMP=
! The display and the dump of a main program: labelled statements, IF, DO
! and DO WHILE blocks, CYCLE, GO TO, a pointer assignment, a character
! constant holding both quote characters and a CALL of an internal
! subroutine.
program g
  integer :: i
  integer, pointer :: ip
  integer, target :: it
  character(len=8) :: q
  q = 'it''s "x"'
  ip => it
  do i = 1, 3
    if (i == 2) cycle
  end do
  do while (i > 0)
    i = i - 1
  end do
  if (i == 0) then
    call sub
  else
    go to 10
  end if
10 continue
contains
  subroutine sub
    it = 1
  end subroutine sub
end program g
