! A function that references itself needs RECURSIVE.
program expr_recursive
  print *, fact(3)
contains
  function fact(n) result(r)
    integer, intent(in) :: n
    integer :: r
    r = 1
    if (n > 1) r = n * fact(n - 1)   ! expected-error {{Function 'fact' must be RECURSIVE to reference itself at (1)}}
  end function fact
end program expr_recursive
