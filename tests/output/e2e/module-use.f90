! A module written to its module file and read back by the program that
! follows: renames, an ONLY list, a second rename of one entity, and a
! private type reachable only as a component's type.
! zor-filter: ^ZOR module created on .* from module-use\.f90$
module modu
  implicit none
  private
  public :: n, q, pair, twice
  integer, parameter :: n = 7
  character(len=4), parameter :: q = "it's"
  type inner
    integer :: i
  end type inner
  type pair
    type(inner) :: a
  end type pair
contains
  integer function twice(x)
    integer, intent(in) :: x
    twice = 2 * x
  end function twice
end module modu

program p
  use modu, only: m => n, q, pair, m2 => n
  use modu, k => n
  implicit none
  type(pair) :: v
  integer :: j
  j = m + m2 + k + twice(len(q))
  v%a%i = j
end program p
