! Function references as elements of array constructors: intrinsic
! references with and without keywords, inquiries, nested constructors and
! implied DOs, in initialisers and named constants, and array constructors
! as items of an output list.
module constructor_functions
  implicit none
  integer, private :: i, j
  integer, parameter :: wp = kind(1.0d0)
  real(wp), dimension(3), parameter :: d = [epsilon(1.0_wp), tiny(1.0_wp), huge(1.0_wp)]
  real, parameter :: c(2) = (/ epsilon(1.0), huge(1.0) /)
  integer, parameter :: k(3) = [kind(1), selected_int_kind(r=9), [abs(-8)]]
  integer, parameter :: sq(3) = [(abs(i) * i, i = 1, 3)]
  integer, parameter :: m(4) = [((max(i, j), i = 1, 2), j = 1, 2)]
  real, parameter :: mixed(3) = [real :: 1, abs(-2), sign(a=3, b=1)]
  character(len=2), parameter :: s(2) = [character(len=2) :: trim('a '), adjustl(' b')]
  integer(k(2)) :: counter = 0
  real :: v(2) = [abs(-1.5), real(sq(2))]
end module constructor_functions

program use_constructors
  use constructor_functions
  implicit none
  real :: x
  integer :: i
  x = 2.0
  print *, (/ abs(c(1)) /)
  print *, (/ x /), ((/ x, real(i) /), i = 1, 2)
  print *, [sqrt(x), (/ c(2) /)], [real(wp) :: (/ d(1) /), x]
end program use_constructors
! zor-exit: 0
! zor-count: 0 0
