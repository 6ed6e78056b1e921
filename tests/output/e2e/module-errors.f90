! Names that the rename and ONLY lists ask for and the module lacks, and
! the syntax of the USE statement.
module lib
  integer :: a
  interface operator(.plus.)
    module procedure add
  end interface
contains
  integer function add(x, y)
    integer, intent(in) :: x, y
    add = x + y
  end function add
end module lib

program p
  use lib, only: a, zz, operator(.minus.), operator(*) ! expected-error {{Symbol 'zz' referenced at (1) not found in module 'lib'}} expected-error {{User operator 'minus' referenced at (1) not found in module 'lib'}} expected-error {{Intrinsic operator '*' referenced at (1) not found in module 'lib'}}
  use lib, b => nope ! expected-error {{Symbol 'nope' referenced at (1) not found in module 'lib'}}
  use lib, a ! expected-error {{Syntax error in USE statement at (1)}}
  use lib, only: operator(.plus.), c => a
end program p
