! Members of blank COMMON may not be initialized, and a derived-type member
! needs a SEQUENCE type; every member's error is reported.
subroutine blank
  type :: loose
    integer :: n
  end type loose
  real :: x, y          ! expected-error {{Variable 'x' in blank COMMON at (1) cannot be initialized}}
  type(loose) :: z      ! expected-error {{Derived type variable 'z' at (1) must have the SEQUENCE attribute to be in a COMMON}}
  common x, y, z
  data x / 1.0 /
end subroutine blank
