! A generic interface whose specific takes a dummy procedure described by an
! interface block of its own.
module integrate
  implicit none
  interface quad
    subroutine quad_simple(f, a, b, r)
      interface
        function f(x)
          real :: f, x
        end function f
      end interface
      real :: a, b, r
    end subroutine quad_simple
    subroutine quad_steps(f, a, b, n, r)
      interface
        function f(x)
          real :: f, x
        end function f
      end interface
      real :: a, b, r
      integer :: n
    end subroutine quad_steps
  end interface quad
end module integrate
