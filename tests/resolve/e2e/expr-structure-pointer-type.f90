! A POINTER component given a target of another derived type.
program expr_structure_pointer_type
  type a
    integer :: i
  end type a
  type b
    integer :: i
  end type b
  type holder
    type(a), pointer :: p
  end type holder
  type(b), target :: t
  type(a), target :: u
  type(holder) :: h
  h = holder(u)
  h = holder(t)   ! expected-error {{Wrong pointer type in structure constructor at (1)}}
end program expr_structure_pointer_type
