! zor-env: ZOR_DUMP=
! A module with a derived type, a named constant, a variable of the type and
! a contained function and subroutine whose statements hold constants of
! every type.
module m
  implicit none
  type point
    integer :: x
    real :: y(2)
  end type point
  integer, parameter :: n = 2
  type(point) :: origin
contains
  function f() result(r)
    integer :: r
    r = -7
  end function f
  subroutine s
    complex(8) :: c
    real(10) :: e
    logical :: l
    character(len=8) :: q
    integer(8) :: j
    origin%x = 3
    origin%y(2) = 0.1
    c = (0.5d0, 1)
    e = 2.5_10
    j = 9000000000_8
    l = .true.
    q = 'it''s "x"'
  end subroutine s
end module m
