! Pointer assignments whose arrow is split over a continuation, or that
! stand as the action of an IF, are still pointer assignments; a statement
! with "=>" only inside a character constant is not one.
program arrows
  implicit none
  real, target :: t(3)
  real, pointer :: q(:) => null(), r(:)
  character(len=4) :: s
  q => t
  r =&
    &> q
  if (associated(q)) r => t(1:2)
  s = '=>'
  q =>
! expected-error@-1 {{Missing pointer target at (1)}}
end program arrows
