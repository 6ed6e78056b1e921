! A component reference needs a variable of derived type.
program component_ref
  integer :: x
  x = 1
  print *, x%c        ! expected-error {{Unexpected component reference at (1)}}
end program component_ref
