! An ENTRY whose name an earlier declaration already used (here as the
! interface of a procedure pointer) takes the name over; the symbol the
! name stood for until then stays alive for the declarations that point
! to it, until the unit is freed.
module s
contains
  function p()  ! expected-warning 139 {{Value of function 'p' at (1) is never set}}
    procedure(d), pointer :: r
    entry d
    r => null()
  end function p
end module s
! zor-exit: 1
! zor-count: 1 0
