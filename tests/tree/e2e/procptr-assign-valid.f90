! Valid targets of procedure pointers: module, dummy, external and internal
! procedures, other procedure pointers and NULL().
module m
  implicit none
  abstract interface
    subroutine stepper(y)
      real, intent(inout) :: y
    end subroutine stepper
    real function fn(x)
      real, intent(in) :: x
    end function fn
  end interface
contains
  subroutine half(y)
    real, intent(inout) :: y
    y = y / 2
  end subroutine half
  real function twice(x)
    real, intent(in) :: x
    twice = 2 * x
  end function twice
  subroutine s(dsub, dfun, dproc)
    procedure(stepper) :: dsub
    real, external :: dfun
    procedure(fn) :: dproc
    procedure(stepper), pointer :: p, q
    procedure(fn), pointer :: f
    procedure(), pointer :: g
    external :: ext
    real :: ext2, v
    external :: ext2
    p => half
    q => p
    p => dsub
    p => null()
    f => twice
    f => dproc
    f => dfun
    f => ext2
    g => ext
    g => half
    v = 1.0
    call inner(v)
    p => inner
  contains
    subroutine inner(y)
      real, intent(inout) :: y
      y = -y
    end subroutine inner
  end subroutine s
end module m
