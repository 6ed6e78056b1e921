! The interface named in PROCEDURE ( name ) must be explicit: an abstract
! interface, an intrinsic, a module procedure contained later, an
! interface body; an unknown name is an error.
module m
  implicit none
  abstract interface
    real function fn(x)
      real, intent(in) :: x
    end function fn
  end interface
  procedure(fn), pointer :: p1 => null()
  procedure(sin) :: p2
  procedure(later), pointer :: p3 => null()
  procedure(), pointer :: p5 => null()
  interface
    subroutine ext(i)
      integer, intent(in) :: i
    end subroutine ext
  end interface
  procedure(ext), pointer :: p6 => null()
contains
  real function later(x)
    real, intent(in) :: x
    later = x
  end function later
  subroutine take(f, g)
    procedure(fn) :: f
    procedure(later) :: g
    print *, f(1.0), g(2.0)
  end subroutine take
end module m

program uses_unknown
  implicit none
  procedure(nosuch), pointer :: q => null()   ! expected-error {{Interface 'nosuch' at (1) must be explicit}}
  q => null()
end program uses_unknown
