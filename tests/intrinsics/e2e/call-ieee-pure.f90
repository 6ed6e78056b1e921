! The flag and halting-mode subroutines of the IEEE modules are pure (the
! two getters elemental); those of the status are not.
pure subroutine flags(f, g)
  use ieee_exceptions
  logical, intent(inout) :: f, g
  call ieee_get_flag(ieee_overflow, f)
  call ieee_get_halting_mode(ieee_invalid, g)
  call ieee_set_flag(ieee_underflow, f)
  call ieee_set_halting_mode(ieee_divide_by_zero, g)
end subroutine flags

pure subroutine status(st)
  use ieee_exceptions
  type(ieee_status_type), intent(out) :: st
  call ieee_get_status(st) ! expected-error {{Subroutine call to 'ieee_get_status' at (1) is not PURE}}
end subroutine status
