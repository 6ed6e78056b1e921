! A procedure pointer of a SUBROUTINE interface cannot point at a function.
module kinds
  implicit none
  abstract interface
    subroutine stepper(y)
      real, intent(inout) :: y
    end subroutine stepper
  end interface
contains
  integer function fact(n)
    integer, intent(in) :: n
    fact = n
  end function fact
  subroutine s
    procedure(stepper), pointer :: p
    p => fact ! expected-error {{Interface mismatch in procedure pointer assignment at (1): 'fact' is not a subroutine}}
  end subroutine s
end module kinds
