! Nor one of a FUNCTION interface at a subroutine.
module kinds2
  implicit none
  abstract interface
    real function fn(x)
      real, intent(in) :: x
    end function fn
  end interface
contains
  subroutine half(y)
    real, intent(inout) :: y
    y = y / 2
  end subroutine half
  subroutine s
    procedure(fn), pointer :: f
    f => half ! expected-error {{Interface mismatch in procedure pointer assignment at (1): 'half' is not a function}}
  end subroutine s
end module kinds2
