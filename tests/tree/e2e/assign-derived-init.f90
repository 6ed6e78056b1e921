! The initializer of a derived-type variable must be of the variable's type.
module kinds_of_box
  implicit none
  type box
    integer :: i
  end type box
  type crate
    integer :: i
  end type crate
end module kinds_of_box

subroutine wrong_init
  use kinds_of_box
  implicit none
  type(box) :: z = crate(1) ! expected-error {{Can't convert TYPE(crate) to TYPE(box) at (1)}}
  print *, z%i
end subroutine wrong_init
