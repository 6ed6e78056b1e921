! More declaration errors: conflicts through the attribute setters, derived
! type statements outside a module, and initialisers.
program decl_errors2
  type, private :: t           ! expected-error {{Derived type at (1) can only be PRIVATE within a MODULE}}
  type integer                 ! expected-error {{Type name 'integer' at (1) cannot be the same as an intrinsic type}}
  real, pointer, parameter :: c = 1.0   ! expected-error {{PARAMETER attribute conflicts with POINTER attribute at (1)}}
  real, allocatable, pointer :: e       ! expected-error {{ALLOCATABLE attribute conflicts with POINTER attribute at (1)}}
  character(*) :: s = 'abc'    ! expected-error {{Assumed length character variable 's' at (1) must be a PARAMETER}}
  integer, parameter :: k = 2
  integer :: k2 = 1
  integer :: k2                ! expected-error {{Symbol 'k2' at (1) already has basic type of INTEGER}}
  logical(kind=k*3) :: l       ! expected-error {{Kind 6 not supported for type LOGICAL at (1)}}
  character(len=4, kind=2) :: h  ! expected-error {{Kind 2 not supported for type CHARACTER at (1)}}
end program decl_errors2
