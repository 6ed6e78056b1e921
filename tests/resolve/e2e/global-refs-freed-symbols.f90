! Once a unit is done, only what the end-of-file checks read of it stays:
! the symbols of its external references and of the procedure it defines,
! their results and dummies, and the types and interfaces these lead to.
module shapes
  implicit none
  type :: box
    real :: w, h
  end type box
  type :: disc
    real :: r
  end type disc
end module shapes

! A definition whose dummy has a type from a module, and a later
! reference passing another type.
subroutine draw(b, n)  ! expected-warning 155 {{Inconsistent types (TYPE(box)/TYPE(disc)) in actual argument lists at (1) and (2)}}
  use shapes
  implicit none
  type(box), intent(in) :: b
  integer, intent(in) :: n
  character(len=n) :: label
  label = ' '
end subroutine draw

subroutine user_one
  use shapes
  implicit none
  type(disc) :: d
  d%r = 1.0
  call draw(d, 3)
end subroutine user_one

! A sequence type declared in two units compares by its components.
subroutine put(p)
  type :: pair
    sequence
    integer :: i, j
  end type pair
  type(pair) :: p
  p%i = 0
end subroutine put

subroutine user_two
  type :: pair
    sequence
    integer :: i, j
  end type pair
  type(pair) :: q
  call put(q)
end subroutine user_two

! An interface body for an external procedure, with a dummy procedure of
! its own interface, and a module procedure passed as an actual.
module funcs
  implicit none
contains
  real function twice(t)
    real, intent(in) :: t
    twice = 2.0 * t
  end function twice
end module funcs

subroutine user_three(x)
  use funcs
  implicit none
  real :: x(:)
  interface
    subroutine apply(f, v)
      real :: v(:)
      interface
        real function f(t)
          real, intent(in) :: t
        end function f
      end interface
    end subroutine apply
  end interface
  call apply(twice, x)
end subroutine user_three

subroutine apply(g, w)  ! expected-warning 155 {{Inconsistent types (INTEGER(4)/REAL(4)) in actual argument lists at (1) and (2)}}
  integer :: w(:)
  real, external :: g
end subroutine apply

! The pointer component of an actual argument decides the pointer usage.
module holders
  implicit none
  type :: holder
    real, pointer :: p(:) => null()
    real :: v(3)
  end type holder
end module holders

subroutine user_four(h)
  use holders
  implicit none
  type(holder) :: h
  call take(h%p)
  call take(h%v)
end subroutine user_four

subroutine take(a)  ! expected-warning 156 {{Inconsistent pointer usage between (1) and (2)}}
  real, pointer :: a(:)
end subroutine take

! A function of rank 1 referenced as a scalar after its unit is gone.
function ramp(n)  ! expected-error {{FUNCTION 'ramp' is of rank 1 at (1) and rank 0 at (2)}}
  integer, intent(in) :: n
  real :: ramp(n)
  ramp = 1.0
end function ramp

subroutine user_five
  real :: ramp, y
  y = ramp(3)
end subroutine user_five

! zor-exit: 2
! zor-count: 3 1
