! A set equivalenced with COMMON, directly or through another set that
! shares a member, is in COMMON: a member of a type with default
! initialization is then refused.
module types
  type :: seq_t
    sequence
    integer :: a = 0
  end type seq_t
end module types

subroutine spread
  use types
  real :: x, y, z, w
  type(seq_t) :: s
  common /blk/ x
  equivalence (w, z)
  equivalence (z, s)      ! expected-error {{Derived variable 's' in EQUIVALENCE at (1) contains a component with a default initialization in a COMMON block}}
  equivalence (y, z)
  equivalence (x, y)
end subroutine spread
