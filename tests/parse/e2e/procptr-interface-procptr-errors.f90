! A procedure pointer declared with the interface of another procedure
! pointer has that interface's dummies.
module procptr_chain_errors
  implicit none
  abstract interface
    real function fn(x)
      real, intent(in) :: x
    end function fn
  end interface
  procedure(fn), pointer :: p1 => null()
  procedure(p1), pointer :: p2 => null()
contains
  subroutine s()
    print *, p2(1)  ! expected-error {{Type mismatch in parameter 'x' at (1).  Passing INTEGER(4) to REAL(4)}}
  end subroutine s
end module procptr_chain_errors
