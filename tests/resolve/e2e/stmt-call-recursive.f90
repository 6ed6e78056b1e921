! A subroutine calling itself needs RECURSIVE, also as a module procedure.
module calls_recursive
contains
  recursive subroutine t(n)
    integer, intent(in) :: n
    if (n > 0) call t(n - 1)
  end subroutine t
  subroutine r(n)
    integer, intent(in) :: n
    if (n > 0) call r(n - 1)   ! expected-error {{SUBROUTINE 'r' at (1) must be RECURSIVE in order to call itself}}
  end subroutine r
end module calls_recursive
