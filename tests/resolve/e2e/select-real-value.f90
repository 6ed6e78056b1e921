! A REAL case value with an INTEGER selector: case values must be of the
! selector's type (INTEGER values of other kinds are fine).
program select_real_value
  integer :: i
  i = 1
  select case (i)
  case (1_2)
  case (2.5)  ! expected-error {{Expression in CASE statement at (1) must be of type INTEGER}}
  end select
end program select_real_value
