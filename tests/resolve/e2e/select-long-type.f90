! A derived-type selector is named in full, however long its type's name.
program select_long_type
  type :: a23456789012345678901234567890123456789012345678901234567890123
    integer :: i
  end type
  type(a23456789012345678901234567890123456789012345678901234567890123) :: v
  v%i = 1
  select case (v)  ! expected-error {{Argument of SELECT statement at (1) cannot be TYPE(a23456789012345678901234567890123456789012345678901234567890123)}}
  case (1)
  end select
end program select_long_type
