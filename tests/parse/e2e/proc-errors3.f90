! Errors of attribute statements and of procedures inside a host.
subroutine outer(a, b)
  real :: a, b
  protected :: a               ! expected-error {{PROTECTED statement at (1) must be within a MODULE}}
  dimension b                  ! expected-error {{Missing array specification at (1) in DIMENSION statement}}
  allocatable :: c(10)         ! expected-error {{Array specification must be deferred at (1)}}
contains
  function h                   ! expected-error {{Expected formal argument list in function definition at (1)}}
  function k(*)                ! expected-error {{Alternate return specifier at (1) can only appear in a SUBROUTINE program unit}}
  function g(y)
    real :: y, g
    g = y
  end                          ! expected-error {{END FUNCTION statement expected at (1)}}
  end function g
  subroutine m(z)
    real :: z
    entry e2(z)                ! expected-error {{ENTRY statement at (1) cannot appear in a contained procedure}}
  end subroutine mm            ! expected-error {{Expected label 'm' for END SUBROUTINE statement at (1)}}
  end subroutine m
end subroutine outer
