! A PROCEDURE declaration may name a module procedure defined later in the
! module: calls through the pointer are checked against that procedure.
module ppli
  implicit none
contains
  subroutine use_later()
    procedure(later), pointer :: lp
    lp => later
    call lp(3)
    call lp() ! expected-error {{Missing actual argument for argument 'n' at (1)}}
  end subroutine
  subroutine later(n)
    integer, intent(in) :: n
    print *, n
  end subroutine
end module ppli
