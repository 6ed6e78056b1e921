! Results that differ must each stand on their own: a CHARACTER entry of
! an INTEGER function cannot share its result.
integer function f(x)
  integer :: x
  character :: e  ! expected-error {{ENTRY 'e' at (1) cannot be of type CHARACTER(1)}}
  f = x
  return
  entry e(x)
  e = 'a'
end function f
