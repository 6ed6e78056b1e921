! The target of a procedure pointer with a FUNCTION interface, named or
! given by a type, must have a result of the interface's type and kind.
program pfm
  implicit none
  interface
    real function fi(x)
      real, intent(in) :: x
    end function
  end interface
  real, external :: sq
  integer, external :: isq
  real(8), external :: dsq
  intrinsic :: abs
  procedure(fi), pointer :: p
  procedure(real), pointer :: q
  p => fi
  q => sq
  q => abs
  print *, p(1.0) + q(2.0)
contains
  subroutine other_type()
    q => isq ! expected-error {{Interface mismatch in procedure pointer assignment at (1): Type mismatch in function result (REAL(4)/INTEGER(4))}}
  end subroutine
end program pfm
