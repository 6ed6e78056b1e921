! DO iterator errors are reported and the walk goes on, into the loop's
! body too.
subroutine s(n, k)
  integer, intent(in) :: n
  integer :: k, i
  integer, parameter :: np = 3
  real :: x
  character(len=4) :: c
  do i = 1, 10, 0          ! expected-error {{Step expression in DO loop at (1) cannot be zero}}
  end do
  do x = 1, 2              ! expected-error {{REAL loop variable at (1) - to enable REAL loop parameters use -freal-loops}}
    if (k) k = 1           ! expected-error {{IF clause at (1) requires a scalar LOGICAL expression}}
  end do
  do c = 1, 2              ! expected-error {{Loop variable at (1) must be a scalar INTEGER or REAL}}
  end do
  do n = 1, 2              ! expected-error {{Loop variable 'n' at (1) cannot be INTENT(IN)}}
  end do
  do i = 1, x              ! expected-error {{REAL End expression in DO loop at (1) - to enable REAL loop parameters use -freal-loops}}
  end do
  do i = c, 2              ! expected-error {{Start expression in DO loop at (1) must be INTEGER}}
  end do
  do i = 1, 2, (/ 1, 2 /)  ! expected-error {{Step expression in DO loop at (1) must be scalar}}
  end do
  do i = 1, n, np - 3      ! expected-error {{Step expression in DO loop at (1) cannot be zero}}
  end do
  do i = 10, 1, -1
    k = k + i
  end do
end subroutine s
