! An INTEGER(8) entry of a default INTEGER function: only default kinds
! may share a result of another type or kind.
integer function f(x)
  integer :: x
  integer(8) :: e  ! expected-error {{ENTRY 'e' at (1) cannot be of type INTEGER(8)}}
  f = x
  return
  entry e(x)
  e = x
end function f
