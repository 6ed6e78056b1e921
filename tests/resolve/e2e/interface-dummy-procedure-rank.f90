! An actual procedure's dummies must have the ranks of the dummy
! procedure's interface, as well as its types.
module idpr
  implicit none
  abstract interface
    real function f1(x)
      real, intent(in) :: x
    end function
  end interface
contains
  real function apply(f, x)
    procedure(f1) :: f
    real, intent(in) :: x
    apply = f(x)
  end function
  real function scalar_one(x)
    real, intent(in) :: x
    scalar_one = 2 * x
  end function
  real function vector_one(x)
    real, intent(in) :: x(:)
    vector_one = sum(x)
  end function
  subroutine use_them()
    print *, apply(scalar_one, 1.0)
    print *, apply(vector_one, 1.0) ! expected-error {{Interface of actual procedure does not match interface of dummy procedure at (1)}}
  end subroutine
end module idpr
