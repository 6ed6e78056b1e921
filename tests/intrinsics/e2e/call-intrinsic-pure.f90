! Only the elemental intrinsic subroutines may be called from a PURE
! procedure.
pure subroutine stamp(i, t)
  integer, intent(inout) :: i
  real, intent(out) :: t
  call mvbits(7, 0, 2, i, 1)
  call cpu_time(t) ! expected-error {{Subroutine call to intrinsic 'cpu_time' at (1) is not PURE}}
end subroutine stamp
