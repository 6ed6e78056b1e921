! Statements a PURE procedure may not hold.
pure subroutine exec_pure(x)
  real, intent(inout) :: x
  stop                           ! expected-error {{STOP statement not allowed in PURE procedure at (1)}}
  pause                          ! expected-error {{PAUSE statement not allowed in PURE procedure at (1)}}
  all stop 2                     ! expected-error {{ALL STOP statement not allowed in PURE procedure at (1)}}
  print *, x                     ! expected-error {{PRINT statement at (1) not allowed within PURE procedure}}
  open (10)                      ! expected-error {{OPEN statement not allowed in PURE procedure at (1)}}
  rewind 10                      ! expected-error {{REWIND statement not allowed in PURE procedure at (1)}}
end subroutine exec_pure
