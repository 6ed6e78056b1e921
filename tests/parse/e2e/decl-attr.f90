! Attribute statements, PUBLIC and PRIVATE, SAVE and PARAMETER.
module attrs
  real :: a, b, c

  public a
  public :: a                  ! expected-error {{ACCESS specification at (1) was already specified}}
  save /blk/
  save                         ! expected-error {{Blanket SAVE statement at (1) follows previous SAVE statement}}
  intent(sideways) :: b        ! expected-error {{Bad INTENT specification at (1)}}
  parameter (q 3)              ! expected-error {{Expected = sign in PARAMETER statement at (1)}}
  parameter (r = 1, s = 2      ! expected-error {{Unexpected characters in PARAMETER statement at (1)}}
  codimension :: c[*], c[*]    ! expected-error {{Duplicate coarray specification at (1)}}
  pointer :: a(5)              ! expected-error {{Array specification must be deferred at (1)}}
  target b c                   ! expected-error {{Unexpected character in variable list at (1)}}
end module attrs
