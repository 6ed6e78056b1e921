! Valid references through explicit interfaces: generics by kind and type,
! elemental defined operator and assignment on arrays, optional and keyword
! arguments, sequence association of elements and of arrays of another
! rank, assumed-size, pointer, allocatable and procedure dummies.
module mv
  implicit none
  type pt
    real :: x, y
  end type
  interface operator(+)
    module procedure addp
  end interface
  interface assignment(=)
    module procedure setp
  end interface
  interface norm
    module procedure norm4, norm8
  end interface
  interface swap
    module procedure swapi, swapr
  end interface
contains
  elemental function addp(a, b) result(c)
    type(pt), intent(in) :: a, b
    type(pt) :: c
    c%x = a%x + b%x
    c%y = a%y + b%y
  end function
  elemental subroutine setp(a, r)
    type(pt), intent(out) :: a
    real, intent(in) :: r
    a%x = r
    a%y = r
  end subroutine
  real function norm4(v)
    real, intent(in) :: v(:)
    norm4 = sqrt(sum(v*v))
  end function
  real(8) function norm8(v)
    real(8), intent(in) :: v(:)
    norm8 = sqrt(sum(v*v))
  end function
  subroutine swapi(a, b)
    integer, intent(inout) :: a, b
    integer :: t
    t = a; a = b; b = t
  end subroutine
  subroutine swapr(a, b)
    real, intent(inout) :: a, b
    real :: t
    t = a; a = b; b = t
  end subroutine
  subroutine opt(a, b, c)
    real, intent(in) :: a
    real, intent(in), optional :: b
    real, intent(out), optional :: c
    if (present(c)) c = a
    if (present(b)) print *, b
  end subroutine
  subroutine seq(n, a, s)
    integer, intent(in) :: n
    real, intent(inout) :: a(n)
    character(len=*), intent(in) :: s
    a = 0
    print *, s
  end subroutine
  subroutine asz(a)
    real :: a(*)
    a(1) = 1
  end subroutine
  subroutine ptr(p, t)
    real, pointer :: p(:)
    real, target :: t(:)
    p => t
  end subroutine
  subroutine alc(a)
    real, allocatable, intent(inout) :: a(:)
    if (.not. allocated(a)) allocate(a(3))
  end subroutine
  subroutine apply(f, x)
    interface
      real function f(y)
        real, intent(in) :: y
      end function
    end interface
    real, intent(inout) :: x
    x = f(x)
  end subroutine
  real function twice(y)
    real, intent(in) :: y
    twice = 2*y
  end function
  subroutine chars(c)
    character(len=*), intent(in) :: c(:)
    print *, size(c)
  end subroutine
end module

program main
  use mv
  implicit none
  type(pt) :: p, q(3)
  real :: r(10), m(3,3), x, y
  real(8) :: d(4)
  real, pointer :: pp(:)
  real, target :: tt(5)
  real, allocatable :: al(:)
  integer :: i, j
  character(len=5) :: names(2)
  p = 1.0
  q = 2.0
  q = q + q
  p = p + q(1)
  x = norm(r)
  y = norm(r(2:5))
  x = real(norm(d))
  i = 1; j = 2
  call swap(i, j)
  call swap(x, y)
  call opt(1.0)
  call opt(1.0, c=x)
  call opt(a=1.0, b=2.0, c=y)
  call seq(3, r, 'abc')
  call seq(3, r(4), 'abc')
  call seq(9, m, 'abc')
  call seq(3, m(1,2), 'a')
  call asz(r)
  call asz(m(1,1))
  call ptr(pp, tt)
  call alc(al)
  call apply(twice, x)
  names = 'ab'
  call chars(names)
  call chars(['xy', 'zw'])
  print *, x, y, i, j, p%x, q(1)%y, pp(1), al(1)
end program
! zor-count: 0 0
