! A PURE procedure cannot associate a pointer of its host, though its own
! pointers and its pointer result are free.
module phpo
  implicit none
  real, pointer :: shared => null()
contains
  pure function own() result(r)
    real, pointer :: r
    real, pointer :: local
    local => null()
    r => null()
  end function
  pure subroutine reset(x)
    real, intent(in) :: x
    shared => null() ! expected-error {{Bad pointer object in PURE procedure at (1)}}
  end subroutine
end module phpo
