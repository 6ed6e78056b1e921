! A value of one derived type assigned or pointed to by an entity of another
! with the same components, and the two C pointer types mixed.
module kinds_of_box
  implicit none
  type box
    integer :: i
  end type box
  type crate
    integer :: i
  end type crate
end module kinds_of_box

program mixups
  use iso_c_binding
  use kinds_of_box
  implicit none
  type(box) :: x
  type(crate) :: y
  type(crate), target :: t
  type(box), pointer :: pb
  type(c_funptr) :: f
  type(c_ptr) :: p
  y%i = 1
  x = y ! expected-error {{Can't convert TYPE(crate) to TYPE(box) at (1)}}
  pb => t ! expected-error {{Different types in pointer assignment at (1)}}
  f = c_null_ptr ! expected-error {{Can't convert TYPE(c_ptr) to TYPE(c_funptr) at (1)}}
  p = f ! expected-error {{Can't convert TYPE(c_funptr) to TYPE(c_ptr) at (1)}}
end program mixups
