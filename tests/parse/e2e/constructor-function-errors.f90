! Elements of initialiser constructors that are not initialisation
! expressions are reported as such, not as unclassifiable statements.
program constructor_function_errors
  integer :: n, i
  real :: a(2) = [abs(1.0), real(n)]  ! expected-error {{Variable 'n' at (1) cannot appear in an initialization expression}}
  real :: b(2) = [f(1.0), 2.0]  ! expected-error {{Function 'f' in initialization expression at (1) must be an intrinsic function}}
  real :: c(2) = [sum([1.0]), 2.0]  ! expected-error {{Function 'sum' cannot appear in an initialization expression at (1)}}
  real, parameter :: d(2) = [1.0, abs(1)]  ! expected-error {{Element in REAL(4) array constructor at (1) is INTEGER(4)}}
  integer, parameter :: e(2) = [(abs(i), i = 1, 3)]  ! expected-error {{Array assignment at (1) has different shape on dimension 1 (2/3)}}
end program constructor_function_errors
! zor-exit: 2
! zor-count: 0 5
