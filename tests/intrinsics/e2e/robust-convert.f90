! Initial values of a type with no conversion to the entity's type are
! ordinary errors of the program, not internal errors.
program p
  integer, parameter :: i = .true. ! expected-error {{Can't convert LOGICAL(4) to INTEGER(4) at (1)}}
  logical :: l = 1 ! expected-error {{Can't convert INTEGER(4) to LOGICAL(4) at (1)}}
  character, parameter :: c = 1 ! expected-error {{Can't convert INTEGER(4) to CHARACTER(1) at (1)}}
  complex :: z = 'a' ! expected-error {{Can't convert CHARACTER(1) to COMPLEX(4) at (1)}}
  integer :: a(2) = [.true., .false.] ! expected-error {{Can't convert LOGICAL(4) to INTEGER(4) at (1)}}
  integer :: b(2) = [integer :: 1, .false.] ! expected-error {{Can't convert LOGICAL(4) to INTEGER(4) at (1)}}
  integer m
  parameter (m = .false.) ! expected-error {{Can't convert LOGICAL(4) to INTEGER(4) at (1)}}
  type t
    integer :: j
    integer :: k = .true. ! expected-error {{Can't convert LOGICAL(4) to INTEGER(4) at (1)}}
  end type t
end program p
