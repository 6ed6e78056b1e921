! zor-args: -v
! The tree of more statements: CYCLE naming its loop, the WHERE and FORALL
! statements as constructs of one clause, NULLIFY as a pointer assignment
! of the null pointer, CALL, SYNC ALL.
program w
  integer :: i
  real :: a(4)
  real, pointer :: p
  outer: do i = 1, 4
    cycle outer
  end do outer
  where (a > 0) a = 1
  forall (i = 1:4:2) a(i) = 0
  nullify (p)
  call sub(a)
  sync all
end program w
