! Misused BIND(C) statements on common blocks: one NAME= for two blocks, a
! label already taken by a procedure, and malformed block names.
module bind_common_procs
contains
  subroutine s() bind(c, name='proc_label')
  end subroutine s
end module bind_common_procs

module bind_common_errors
  integer :: a, b, c
  common /one/ a
  common /two/ b
  common /three/ c
  bind(c, name='both') :: /one/, /two/  ! expected-error {{Multiple variables specified with BIND(C) name at (1)}}
  bind(c, name='proc_label') :: /three/  ! expected-error {{C-binding name 'proc_label' is VARIABLE at (1) while it is PROCEDURE at (2)}}
  bind(c) :: /three  ! expected-error {{Unexpected character in variable list at (1)}}
  bind(c) :: //  ! expected-error {{Unexpected character in variable list at (1)}}
end module bind_common_errors
! zor-exit: 2
! zor-count: 0 4
