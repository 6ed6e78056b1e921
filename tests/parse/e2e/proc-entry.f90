! ENTRY statements in module procedures.
module entries
contains
  subroutine s(a)
    real :: a
    entry s_alt(a)
    entry s                    ! expected-error {{ENTRY 's' at (1) is already a SUBROUTINE}}
    a = 1
  end subroutine s
  integer function f(x)
    integer :: x
    entry f2(x) result(r)
    entry f3(x) result(f)      ! expected-error {{RESULT variable at (1) must be different than function name}}
    f = x
    r = x
  end function f
end module entries
