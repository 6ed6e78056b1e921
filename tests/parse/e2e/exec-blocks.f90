! The construct rules of the statement parser on executable statements:
! shared DO termination, statements that cannot end a DO, ELSE misuse and
! the content rules of WHERE and FORALL.
program exec_blocks
  integer :: i, j, k
  real :: a(10), b(10)
  logical :: l
  do 10 i = 1, 3
    do 10 j = 1, 3
      k = i + j
10 continue
  do 20 i = 1, 3
20 go to 30                      ! expected-error {{GOTO statement at (1) cannot terminate a non-block DO loop}}
30 continue
  if (l) then
  else
  else if (l) then               ! expected-error {{ELSE IF statement at (1) cannot follow ELSE statement at (2)}}
  else
  ! expected-error@-3 {{Duplicate ELSE statements at (1) and (2)}}
  end if
  where (a > 0)
    b = a
  elsewhere
    b = 0
  elsewhere (a < 0)              ! expected-error {{ELSEWHERE statement at (1) follows previous unmasked ELSEWHERE}}
    call frob                    ! expected-error {{Unexpected CALL statement in WHERE block at (1)}}
  end where
  forall (i = 1:10)
    a(i) = b(i)
    print *, i                   ! expected-error {{Unexpected WRITE statement in FORALL block at (1)}}
    forall (i = 1:5) b(i) = 0
  ! expected-error@-4 {{Duplicate FORALL iterator 'i' at (1) and (2)}}
  end forall
  elsewhere                      ! expected-error {{ELSEWHERE statement at (1) not enclosed in WHERE block}}
end program exec_blocks
