! The specifics of one generic name are all functions or all subroutines.
module generic_kinds
  interface mixed
    module procedure f, s    ! expected-error {{Interfaces of generic 'mixed' at (1) must all be FUNCTIONs or SUBROUTINEs}}
  end interface mixed
contains
  integer function f(i)
    integer :: i
    f = i
  end function f
  subroutine s(x)
    real :: x
    x = 1
  end subroutine s
end module generic_kinds
