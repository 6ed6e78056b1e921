! A procedure may not be its own interface, directly or through the
! interfaces of other PROCEDURE declarations; the references that follow
! were an internal error.
program own
  procedure(p) :: p              ! expected-error {{PROCEDURE 'p' at (1) may not be used as its own interface}}
  procedure(q), pointer :: q     ! expected-error {{PROCEDURE 'q' at (1) may not be used as its own interface}}
  procedure(s) :: r
  procedure(t) :: s
  procedure(r) :: t              ! expected-error {{PROCEDURE 't' at (1) may not be used as its own interface}}
  print *, p()
  print *, q()
  print *, r(), s(), t()
end program own
