! A PURE procedure cannot point at a variable of its host.
module phpt
  implicit none
  real, target :: store
contains
  pure subroutine aim(x)
    real, intent(in) :: x
    real, pointer :: p
    p => store ! expected-error {{Bad target in pointer assignment in PURE procedure at (1)}}
  end subroutine
end module phpt
