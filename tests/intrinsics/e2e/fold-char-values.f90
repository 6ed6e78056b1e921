! zor-args: -v
! Character intrinsics folded in named constants.
program chars
  character(len=4), parameter :: a = adjustl('  ab')
  character(len=4), parameter :: b = adjustr('ab  ')
  character(len=*), parameter :: c = trim('xy  ') // repeat('-', 3)
  integer, parameter :: d = index('abcab', 'ab', .true.) + 10 * scan('hello', 'l') &
                            + 100 * verify('abc', 'c', .true.)
  logical, parameter :: e = lgt('b', 'a')
  logical, parameter :: f = lle('b', 'a')
  integer, parameter :: g = selected_char_kind('ASCII')
  integer, parameter :: h = merge(7, 8, len(c) == 5) + iachar(new_line('a'))
end program chars
