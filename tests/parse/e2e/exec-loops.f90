! EXIT and CYCLE find their loop; DO forms and their messages.
program exec_loops
  integer :: i, j, n
  logical :: more
  outer: do i = 1, 3
    do j = 1, 3
      cycle outer
      exit
    end do
  end do outer
  do 10, i = 1, 5
10 continue
  do 20 while (more)
20 continue
  do while (more)
    more = .false.
  end do
  do
    exit
  end do
  do i = 1                       ! expected-error {{Syntax error in iterator at (1)}}
  first: do i = 1, 2
    second: do j = 1, 2
      exit third                 ! expected-error {{Name 'third' in EXIT statement at (1) is not a loop name}}
    end do second
  end do first
  lone: if (more) then
    exit lone                    ! expected-error {{EXIT statement at (1) is not within loop 'lone'}}
  end if lone
  do i = 1, 2
    i = 3                        ! expected-error {{Variable 'i' at (1) is a DO-iterator and cannot be redefined}}
    do i = 1, 2                  ! expected-error {{Variable 'i' at (1) is a DO-iterator and cannot be redefined}}
    end do
  end do
  do i = 1, 2 extra              ! expected-error {{Syntax error in DO statement at (1)}}
end program exec_loops
