! Initialisation expressions reject variables and the transformational
! functions; a folded value outside its kind is rejected when it is stored.
module initerr
  integer :: m
  integer, parameter :: bad = m + 1 ! expected-error {{Variable 'm' at (1) cannot appear in an initialization expression}}
  integer, parameter :: total = sum((/ 1, 2 /)) ! expected-error {{Function 'sum' cannot appear in an initialization expression at (1)}}
  integer(2), parameter :: over = 32767_2 + 1_2 ! expected-error {{Integer too big for its kind at (1)}}
end module initerr
