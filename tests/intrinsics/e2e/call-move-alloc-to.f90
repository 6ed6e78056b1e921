! An undeclared name of an intrinsic subroutine is that intrinsic: wrong
! arguments are an error, not a call of an external MOVE_ALLOC.
subroutine move(a)
  real, allocatable, intent(inout) :: a(:)
  real :: b(3)
  call move_alloc(a, b) ! expected-error {{'to' argument of 'move_alloc' intrinsic at (1) must be ALLOCATABLE}}
end subroutine move
