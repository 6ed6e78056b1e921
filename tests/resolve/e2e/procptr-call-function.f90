! A procedure pointer with a FUNCTION interface, here one given by a type,
! cannot be CALLed.
program pcf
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
  call q(1.0) ! expected-error {{Procedure pointer 'q' at (1) has a FUNCTION interface and cannot be called}}
end program pcf
