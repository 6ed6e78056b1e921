! NULLIFY in a PURE procedure of a pointer of its host.
module phn
  implicit none
  real, pointer :: shared => null()
contains
  pure subroutine drop(x)
    real, intent(in) :: x
    real, pointer :: mine
    nullify (mine)
    nullify (shared) ! expected-error {{Illegal variable in NULLIFY at (1) for a PURE procedure}}
  end subroutine
end module phn
