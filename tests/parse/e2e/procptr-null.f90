! Procedure pointers disassociated with "=> null()" in the executable part:
! module pointers, local pointers of function and subroutine interfaces,
! pointers whose interface is a procedure contained later in the unit (a
! reference through one is not yet known to be a function call), and
! pointers of the host.
module procptr_null
  implicit none
  abstract interface
    real function real_fn(x)
      real, intent(in) :: x
    end function real_fn
    subroutine no_args()
    end subroutine no_args
  end interface
  procedure(real_fn), pointer :: mp
  procedure(no_args), pointer :: ms => null()
contains
  subroutine reset()
    procedure(twice), pointer :: q
    procedure(no_args), pointer :: s
    q => null()
    s => null()
    mp => null()
    ms => null()
    q => twice
    mp => q
    s => nothing
    call s()
  end subroutine reset
  real function twice(x)
    real, intent(in) :: x
    twice = 2 * x
  end function twice
  subroutine nothing()
  end subroutine nothing
end module procptr_null

program use_procptr_null
  use procptr_null
  implicit none
  procedure(f), pointer :: q
  q => null()
  mp => null()
  q => f
  print *, q(2.0)
  call inner()
contains
  subroutine inner()
    q => null()
  end subroutine inner
  real function f(x)
    real, intent(in) :: x
    f = x
  end function f
end program use_procptr_null
! zor-exit: 0
! zor-count: 0 0
