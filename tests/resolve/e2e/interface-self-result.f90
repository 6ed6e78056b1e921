! A RECURSIVE function may give an interface body for itself only when it
! has no separate RESULT variable.
recursive function half(n)
  integer :: half, n
  interface
    function half(n)
      integer :: half, n
    end function half
  end interface
  half = n
end function half

recursive function fact(n) result(r)
  integer :: n, r
  interface
    function fact(n) ! expected-error {{Interface of recursive procedure 'fact' at (1) is already implicit}}
    end function fact ! expected-error {{Expecting END INTERFACE statement at (1)}}
  end interface
  r = n
end function fact
