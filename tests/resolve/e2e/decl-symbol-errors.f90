! Declarations that resolution refuses, one symbol each: every symbol of
! the unit is checked and reports its own first error.
program symbol_errors
  real, allocatable :: a(10)   ! expected-error {{Allocatable array at (1) must have a deferred shape}}
  real :: b(:)                 ! expected-error {{Array at (1) cannot have a deferred shape}}
  real, pointer :: c(5)        ! expected-error {{Pointer to array at (1) must have a deferred shape}}
  character(len=*) :: d        ! expected-error {{Assumed character length variable 'd' at (1) must be a dummy variable or result}}
  intrinsic :: nosuch          ! expected-error {{Intrinsic 'nosuch' at (1) does not exist}}
  real :: e(*)                 ! expected-error {{Assumed size array at (1) must be a dummy argument}}
  real, allocatable :: ok1(:)
  real, pointer :: ok2(:, :)
  integer :: ok3(2, 3)
end program symbol_errors
