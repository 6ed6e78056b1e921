! A PURE subroutine may call only PURE subroutines (reported, the walk
! goes on).
module calls_pure
contains
  pure subroutine p(x)
    real, intent(inout) :: x
    call q(x)              ! expected-error {{Subroutine call to 'q' at (1) is not PURE}}
    x = x + 1.0
  end subroutine p
  subroutine q(x)
    real, intent(inout) :: x
    x = 2.0 * x
  end subroutine q
end module calls_pure
