! A generic name cannot be a dummy argument, a pointer or a target; a
! specific may appear only once in the lists of a generic name or operator.
module m
  type :: t
    integer :: n
  end type t
  real, pointer :: p
  real, target :: q
  interface p ! expected-error {{Generic interface 'p' at (1) cannot have the POINTER attribute}}
  interface q ! expected-error {{Generic interface 'q' at (1) cannot have the TARGET attribute}}
  interface g
    module procedure a, b, a ! expected-error {{Entity 'a' at (1) is already present in the interface}}
  end interface g
  interface operator(+)
    module procedure plus
  end interface
  interface operator(+)
    module procedure plus ! expected-error {{Entity 'plus' at (1) is already present in the interface}}
  end interface
  interface operator(.join.)
    module procedure join, join ! expected-error {{Entity 'join' at (1) is already present in the interface}}
  end interface
contains
  subroutine s(f)
    interface f ! expected-error {{Dummy procedure 'f' at (1) cannot have a generic interface}}
  end subroutine s
  subroutine a()
  end subroutine a
  subroutine b()
  end subroutine b
  type(t) function plus(x, y)
    type(t), intent(in) :: x, y
  end function plus
  type(t) function join(x, y)
    type(t), intent(in) :: x, y
  end function join
end module m
