! In a PURE module function the name of one of its ENTRY points is that
! entry's result, not a host-associated module entity, although the entry
! lives in the module's scope; the entries are callable, and pure, in
! specification expressions of the other procedures.
module pure_entries
  implicit none
  interface twice
    module procedure double
  end interface twice
contains
  pure function single(n)
    integer, intent(in) :: n
    integer :: single, double
    single = n
    return
  entry double(n)
    double = 2 * n
  end function single

  pure integer function quadruple(n)
    integer, intent(in) :: n
    quadruple = double(double(n))
  end function quadruple

  subroutine fill(a)
    integer, intent(in) :: a(double(2))
    integer :: b(double(1))
    b = twice(3) + double(4)
    print *, a, b, quadruple(1)
  end subroutine fill
end module pure_entries
