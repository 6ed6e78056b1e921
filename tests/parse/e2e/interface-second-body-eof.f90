! The file ends inside a second interface body for the same name.
! expected-error@+5 {{Symbol 'b' at (1) already has an explicit interface}}
! expected-error@none {{Unexpected end of file in 'interface-second-body-eof.f90'}}
interface
  subroutine b
  end subroutine b
  subroutine b
