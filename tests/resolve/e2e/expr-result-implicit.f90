! An untyped function result follows the implicit rules of the function's
! own scope, not those of the host it is contained in.
program expr_result_implicit
  print *, f(1), g(2)
contains
  function g(n)
    implicit integer (g)
    integer :: n
    g = n
  end function g
  function f(n)          ! expected-error {{Symbol 'f' at (1) has no IMPLICIT type}}
    implicit none
    integer :: n
    f = n
  end function f
end program expr_result_implicit
