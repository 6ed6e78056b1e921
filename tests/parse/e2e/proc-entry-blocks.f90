! An ENTRY statement belongs directly to the body of its procedure: inside
! any construct it would be a jump into the middle of that construct.
module entry_blocks
contains
subroutine blocks(n, a)
  integer :: n, i
  real :: a(3)
  if (n > 0) then
    entry in_if(n, a)            ! expected-error {{ENTRY statement at (1) cannot appear within an IF-THEN block}}
  else
    entry in_else(n, a)          ! expected-error {{ENTRY statement at (1) cannot appear within an IF-THEN block}}
  end if
  do i = 1, n
    entry in_do(n, a)            ! expected-error {{ENTRY statement at (1) cannot appear within a DO block}}
  end do
  do 10 i = 1, n
    entry in_labelled_do(n, a)   ! expected-error {{ENTRY statement at (1) cannot appear within a DO block}}
10 continue
  select case (n)
  case (1)
    entry in_case(n, a)          ! expected-error {{ENTRY statement at (1) cannot appear within a SELECT block}}
  end select
  where (a > 0.0)
    entry in_where(n, a)         ! expected-error {{ENTRY statement at (1) cannot appear within a WHERE block}}
  end where
  forall (i = 1:3)
    entry in_forall(n, a)        ! expected-error {{ENTRY statement at (1) cannot appear within a FORALL block}}
  end forall
  critical
    entry in_critical(n, a)      ! expected-error {{Unexpected ENTRY statement at (1)}}
  end critical
  entry at_top(n, a)
  a = 0.0
end subroutine blocks

function f(x)
  real :: f, x
  f = x
  if (x > 0.0) then
    entry g(x)                   ! expected-error {{ENTRY statement at (1) cannot appear within an IF-THEN block}}
  end if
  entry h(x)
  h = 2.0 * x
end function f
end module entry_blocks
