! A procedure pointer may be CALLed without an argument list, and the
! interface still checks that none is needed.
module pcna
  implicit none
  abstract interface
    subroutine s0()
    end subroutine
    subroutine s1(a)
      real, intent(in) :: a
    end subroutine
  end interface
contains
  subroutine run(p, q)
    procedure(s0), pointer, intent(in) :: p
    procedure(s1), pointer, intent(in) :: q
    call p
    call p()
    call q ! expected-error {{Missing actual argument for argument 'a' at (1)}}
  end subroutine
end module pcna
