! zor-args: -v
! The display of declared symbols: types, kinds, attributes, array
! specifications, character lengths, folded initial values and components.
program show_decls
  integer, parameter :: n = 3
  integer, dimension(n), save :: v = 0
  character(len=5), parameter :: s = 'ab'
  character(*), parameter :: t = 'xyz'
  character(len=2), parameter :: u = 'abcdef'
  integer, dimension(2), parameter :: a = 7
  type :: pair
    integer :: i = 1
    real, pointer :: p(:)
  end type pair
  integer, target :: q = 5
  logical*1 :: flag = .true.
  integer*2 :: short = 3
  character(len=-3) :: neg = ''
  character*4, parameter :: c4 = 'abcdefg'
end program show_decls
