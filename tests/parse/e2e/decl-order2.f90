subroutine order2
  implicit none
  use iso_c_binding            ! expected-error {{USE statement at (1) cannot follow IMPLICIT NONE statement at (2)}}
end subroutine order2
