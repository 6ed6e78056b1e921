! Conditions of IF, DO WHILE and arithmetic IF must have their types; the
! errors do not end the walk.
program conditions
  integer :: i
  real :: x
  logical :: l(2)
  i = 1
  x = 1.0
  if (i) i = 2             ! expected-error {{IF clause at (1) requires a scalar LOGICAL expression}}
  if (l) then              ! expected-error {{IF clause at (1) requires a scalar LOGICAL expression}}
    i = 3
  else if (x) then
    i = 4
  end if
  if (x > 0.0) then
    i = 5
  else if (i) then         ! expected-error {{IF clause at (1) requires a scalar LOGICAL expression}}
    i = 6
  end if
  do while (i)             ! expected-error {{Exit condition of DO WHILE loop at (1) must be a scalar LOGICAL expression}}
    i = i - 1
  end do
  if (l(1)) 10, 10, 10     ! expected-error {{Arithmetic IF statement at (1) requires a numeric expression}}
10 i = 2147483647 + 1      ! expected-error {{Integer too big for its kind at (1)}}
  ! expected-warning@-1 131 {{Integer overflow at (1)}}
end program conditions
