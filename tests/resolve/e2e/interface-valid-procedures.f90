! PROCEDURE statements in generic and operator blocks, an interface body
! among module procedures, and a defined operator whose CHARACTER result
! length is an expression, used through its module: all valid.
module m8
  implicit none
  interface g
    procedure gr
    module procedure gi
    function gext(c)
      character(len=*), intent(in) :: c
      integer :: gext
    end function
  end interface
  interface operator(.cat.)
    procedure joiner
  end interface
contains
  integer function gr(x)
    real, intent(in) :: x
    gr = int(x)
  end function
  integer function gi(i)
    integer, intent(in) :: i
    gi = i
  end function
  function joiner(a, b) result(c)
    character(len=*), intent(in) :: a, b
    character(len=len(a)+len(b)) :: c
    c = a // b
  end function
end module

program main
  use m8
  implicit none
  print *, g(1.0), g(2), g('abc')
  print *, 'ab' .cat. 'cd'
end program
! zor-count: 0 0
