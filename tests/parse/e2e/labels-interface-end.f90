! A labelled END of an interface body is a label like any other: the body
! has no executable part, so nothing is added for it.  A labelled END of a
! procedure with code stays a branch target that returns.
module integrate
  implicit none
  interface quad
    subroutine quad_simple(f, a, b, r)
      interface
        function f(x)
          real :: f, x
10      end function f
      end interface
      real :: a, b, r
20  end subroutine quad_simple
  end interface quad
contains
  subroutine twice(x)
    real, intent(inout) :: x
    if (x > 1.0) go to 30
    x = 2.0 * x
30 end subroutine twice
end module integrate
