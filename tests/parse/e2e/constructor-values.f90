! zor-args: -v
! The values that constructors with function references fold to.
program constructor_values
  implicit none
  integer :: i
  integer, parameter :: k(3) = [kind(1), selected_int_kind(r=9), [abs(-8)]]
  integer, parameter :: sq(3) = [(abs(i) * i, i = 1, 3)]
  real, parameter :: mixed(3) = [real :: 1, abs(-2), sign(a=3, b=-1)]
  real, parameter :: nested(3) = [epsilon(1.0), [huge(1.0), tiny(x=1.0)]]
end program constructor_values
! zor-exit: 0
! zor-count: 0 0
