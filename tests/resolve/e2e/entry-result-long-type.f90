! A derived-type result that differs from an entry's is named in full,
! however long its type's name.
module long_names
  type :: a23456789012345678901234567890123456789012345678901234567890123
    integer :: i
  end type
contains
  function f(x)  ! expected-error {{ENTRY 'f' at (1) cannot be of type TYPE(a23456789012345678901234567890123456789012345678901234567890123)}}
    integer :: x
    type(a23456789012345678901234567890123456789012345678901234567890123) :: f
    real :: g
    f%i = x
    return
    entry g(x)
    g = 1.0
  end function f
end module long_names
