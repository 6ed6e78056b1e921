! Statement order in specification parts.
subroutine order1
  implicit integer (i-n)
  parameter (m = 3)
  implicit real (a-h)
  integer :: n1
  implicit none                ! expected-error {{IMPLICIT NONE statement at (1) cannot follow data declaration statement at (2)}}
100 format (i5)
  real :: x
200 format (f8.3)
end subroutine order1
