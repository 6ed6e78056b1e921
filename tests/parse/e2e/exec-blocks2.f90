! A labelled DO ended inside another construct, and loops whose ends are
! interwoven; the loops stay open to the end of the file.
program exec_blocks2
  integer :: i, j, k
  logical :: l
  do 10 i = 1, 3
    do 20 j = 1, 3
10  continue                     ! expected-error {{End of nonblock DO statement at (1) is interwoven with another DO loop}}
20 continue
  do 40 k = 1, 3
    if (l) then
40  continue                     ! expected-error {{End of nonblock DO statement at (1) is within another block}}
    end if
end program exec_blocks2         ! expected-error {{Expecting END DO statement at (1)}}
! expected-error@none {{Unexpected end of file in 'exec-blocks2.f90'}}
