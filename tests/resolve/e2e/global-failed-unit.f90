! A unit that fails after making calls ends the file; its argument lists are
! freed with it and the references to them are never compared.
subroutine a
  call s(1)
end subroutine a

subroutine b
  integer :: i
  call s(1, 2)
  i = 'x'  ! expected-error {{Can't convert CHARACTER(1) to INTEGER(4) at (1)}}
end subroutine b
! zor-count: 0 1
