! Calls through a dummy declared PROCEDURE(iface), a procedure pointer and a
! procedure pointer component take the interface's result.
module expr_procedure_calls
  abstract interface
    real function fn(x)
      real, intent(in) :: x
    end function fn
  end interface
  type box
    procedure(fn), pointer, nopass :: g => null()
  end type box
contains
  real function sq(x)
    real, intent(in) :: x
    sq = x * x
  end function sq
  subroutine callf(f, b)
    procedure(fn) :: f
    type(box) :: b
    procedure(fn), pointer :: p
    p => sq
    b%g => sq
    print *, f(1.0) + p(2.0) + b%g(3.0)
    call callf2(f)
  end subroutine callf
  subroutine callf2(h)
    procedure(fn) :: h
    print *, h(2.0)
  end subroutine callf2
end module expr_procedure_calls
