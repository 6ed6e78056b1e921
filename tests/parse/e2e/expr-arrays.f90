! Declared array bounds and array constructors.
program arrays
  real :: a(2, :)  ! expected-error {{Bad array specification for an explicitly shaped array at (1)}}
  real :: b(*, 10)  ! expected-error {{Bad specification for assumed size array at (1)}}
  real :: c(:, 3)  ! expected-error {{Bad specification for deferred shape array at (1)}}
  real :: d(1,2,3,4,5,6,7,8)  ! expected-error {{Array specification at (1) has more than 7 dimensions}}
  integer, parameter :: p(4) = [(i, i=10, 1, -3)]
  integer, parameter :: q(2) = [(i, i=1, 10, 0)]  ! expected-error {{Iterator step at (1) cannot be zero}}
  character(len=2), parameter :: s(2) = (/ 'ab', 'abc' /)  ! expected-error {{Element in character array constructor at (1) has length 3 instead of 2}}
  integer :: e(3)
  e = (/ /)  ! expected-error {{Empty array constructor at (1) is not allowed}}
  e = [integer :: ]
  e = [character(len=*) :: 'a']  ! expected-error {{Assumed-length CHARACTER not allowed at (1)}}
  e = [((i, i=1,2), i=1,2)]  ! expected-error {{DO-iterator 'i' at (1) is inside iterator of the same name}}
end program arrays
