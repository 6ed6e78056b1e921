! Module variables of a type with default initialization need SAVE (or an
! initial value, ALLOCATABLE or POINTER).
module needs_save
  type :: t
    integer :: n = 0
  end type t
  type(t) :: plain       ! expected-error {{Module variable 'plain' at (1) with a default initialization must have the SAVE attribute}}
  type(t), save :: kept
  type(t), pointer :: ptr
  type(t), allocatable :: many(:)
  type(t) :: given = t(1)
end module needs_save
