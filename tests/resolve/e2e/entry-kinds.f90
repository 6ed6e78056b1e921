! zor-env: ZOR_DUMP=
! Procedures with ENTRY points of many kinds rewritten in one run, each list
! with one owner to the end of the run: module functions of a derived type
! and of a CHARACTER length taken from a dummy, a subroutine with a dummy
! procedure and an internal procedure, a PURE function whose entry has a
! RESULT variable, an external function with POINTER array results, and a
! program that uses the module.
module mm
  implicit none
  type t
    integer :: i
  end type
contains
  function f(x) result(r)
    integer :: x
    type(t) :: r, g
    r%i = x
    return
    entry g(x)
    g%i = -x
  end function f
  function cf(s)
    character(len=*) :: s
    character(len=len(s)) :: cf, ce
    cf = s
    return
    entry ce(s)
    ce = s
  end function cf
  subroutine s1(fun, k)
    interface
      real function fun(y)
        real :: y
      end function
    end interface
    integer :: k
    real :: z
    z = fun(1.0)
    return
    entry s2(k)
    k = 0
    call s1b()
  contains
    subroutine s1b()
      k = k + 1
    end subroutine
  end subroutine s1
  subroutine other()
    integer :: k
    call s2(k)
    k = 1
  end subroutine other
  pure function pf(a) result(b)
    integer, intent(in) :: a
    integer :: b, b2
    b = a
    return
    entry pg(a) result(b2)
    b2 = a
  end function pf
end module mm

function p(n) result(q)
  integer :: n
  integer, pointer :: q(:), pe(:)
  allocate (q(n))
  return
  entry pe(n)
  allocate (pe(n))
end function p

program main
  use mm
  integer :: k
  call other()
  call s2(k)
end program main
