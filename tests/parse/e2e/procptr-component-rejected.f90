! A rejected procedure component statement takes its components back: they
! pointed to the interface symbol the statement made, which goes with it.
program p
  implicit none
  type box
    procedure(n), pointer, nopass :: g, h)  ! expected-error {{Syntax error in PROCEDURE declaration at (1)}}
  end type  ! expected-error {{Derived type definition at (1) has no components}}
  type(box) :: b  ! expected-error {{Derived type 'box' at (1) is being used before it is defined}}
  print *, b%g(1.0)
end program
