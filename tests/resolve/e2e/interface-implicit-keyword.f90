! Keywords need an explicit interface.
subroutine calls
  implicit none
  external ext
  call ext(1, 2)
  call ext(1, b=2)  ! expected-error {{Procedure with a keyword argument at (1) does not have an explicit interface}}
end subroutine
! zor-count: 0 1
