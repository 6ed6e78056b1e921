! A statement taken back takes back the references to external procedures
! recorded while it was read: here the declared length, checked as the
! statement is read, calls f with a variable that the taking back removes,
! while the length itself stays with the scope.
character(len=f(s) + 1), parameter :: c = 'a' junk  ! expected-error {{Variable 's' at (1) cannot appear in an initialization expression}}
! zor-exit: 2
! zor-count: 0 1
