! The target of a procedure pointer must be a procedure, not a variable.
module vars
  implicit none
  abstract interface
    subroutine stepper(y)
      real, intent(inout) :: y
    end subroutine stepper
  end interface
contains
  subroutine s
    procedure(stepper), pointer :: p
    real :: y
    p => y ! expected-error {{Invalid procedure pointer assignment at (1)}}
  end subroutine s
end module vars
