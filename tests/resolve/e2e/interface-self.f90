! An external procedure may give an interface body for itself, once.
function twice(x)
  real :: twice, x
  interface
    function twice(x)
      real :: twice, x
    end function twice
  end interface
  twice = x + x
end function twice

subroutine show(n)
  integer :: n
  interface
    subroutine show(n)
      integer :: n
    end subroutine show
  end interface
  interface
    subroutine show(n) ! expected-error {{Duplicate interface of 'show' at (1)}}
    end subroutine show ! expected-error {{Expecting END INTERFACE statement at (1)}}
  end interface
end subroutine show
