! Declarations that resolution accepts without a message: derived types
! with default initialization (SAVEd in the module), SEQUENCE types in
! COMMON and EQUIVALENCE, DATA with nested implied DOs, a namelist, generic
! names and a defined operator, functions with RESULT variables, allocatable,
! pointer, assumed-shape, assumed-size and assumed-length dummies,
! automatic arrays, statement functions, a BLOCK DATA unit and a named
! constant whose shape comes from its value.
module decl_kit
  implicit none
  type :: counter
    integer :: hits = 0
    real, allocatable :: samples(:)
  end type counter
  type :: pair
    sequence
    integer :: lo, hi
  end type pair
  type(counter), save :: tally
  integer, parameter :: width = 4
  character(len=*), parameter :: title = 'kit'
  integer, parameter :: primes(*) = (/ 2, 3, 5, 7 /)
  interface widen
    module procedure widen_int, widen_real
  end interface widen
  interface operator(.plus.)
    module procedure plus_pair
  end interface operator(.plus.)
  private :: widen_int, widen_real
contains
  function widen_int(i) result(w)
    integer, intent(in) :: i
    integer :: w
    w = i * width
  end function widen_int
  function widen_real(x) result(w)
    real, intent(in) :: x
    real :: w
    w = x * width
  end function widen_real
  function plus_pair(a, b) result(c)
    type(pair), intent(in) :: a, b
    type(pair) :: c
    c%lo = a%lo + b%lo
    c%hi = a%hi + b%hi
  end function plus_pair
  subroutine grow(v, n)
    real, allocatable, intent(inout) :: v(:)
    integer, intent(in) :: n
    if (allocated(v)) deallocate (v)
    allocate (v(n))
  end subroutine grow
  pure function total(x) result(s)
    real, intent(in) :: x(:)
    real :: s
    s = sum(x)
  end function total
  subroutine point_at(p, t)
    real, pointer :: p(:)
    real, target, intent(in) :: t(:)
    p => t
  end subroutine point_at
end module decl_kit

subroutine legacy(a, n, name, work)
  integer :: n
  real :: a(n, *), work(n)
  character(len=*) :: name
  real :: scratch(n), sq, arg
  integer :: i, k, table(3, 2)
  real :: u, v
  type pair2
    sequence
    real :: x, y
  end type pair2
  type(pair2) :: pt
  common /shared/ u, v
  equivalence (u, pt)
  namelist /opts/ i, k
  data ((table(i, k), i = 1, 3), k = 1, 2) / 6 * 0 /
  sq(arg) = arg * arg
  do i = 1, n
    scratch(i) = sq(a(i, 1))
    work(i) = scratch(i)
  end do
  print *, name, table(1, 1), pt%x
end subroutine legacy

block data shared_init
  real :: u, v
  common /shared/ u, v
  data u, v / 1.0, 2.0 /
end block data shared_init

program use_kit
  use decl_kit
  implicit none
  real, allocatable :: v(:)
  type(pair) :: p, q
  call grow(v, 3)
  v = 1.0
  p = pair(1, 2)
  q = p .plus. p
  tally%hits = widen(2)
  print *, total(v), widen(1.5), q%lo, title, primes, size(primes)
end program use_kit
