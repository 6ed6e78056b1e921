! The rules for dummy arguments, one procedure each: every procedure's
! list is checked and reports its first error.
module dummies
contains
  pure function pf(a, b)  ! expected-error {{Argument 'b' of pure function 'pf' at (1) must be INTENT(IN)}}
    real, intent(in) :: a
    real :: b
    real :: pf
    pf = a + b
  end function pf
  pure subroutine ps(a)   ! expected-error {{Argument 'a' of pure subroutine 'ps' at (1) must have its INTENT specified}}
    real :: a
  end subroutine ps
  elemental subroutine es(a, *)  ! expected-error {{Alternate return specifier in elemental subroutine 'es' at (1) is not allowed}}
    real, intent(in) :: a
  end subroutine es
  elemental function ef(v)  ! expected-error {{Argument 'v' of elemental procedure at (1) must be scalar}}
    real, intent(in) :: v(3)
    real :: ef
    ef = v(1)
  end function ef
  pure subroutine pp(f, x)
    real, intent(in) :: x
    interface
      real function f(y)  ! expected-error {{Dummy procedure 'f' of PURE procedure at (1) must also be PURE}}
        real, intent(in) :: y
      end function f
    end interface
  end subroutine pp
  pure subroutine skipped(*, a)
    real :: a
  end subroutine skipped
end module dummies
