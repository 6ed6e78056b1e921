! Expressions that must resolve without a message: host association,
! generic and defined-operator resolution by argument type, substrings
! written like array references, components of array elements, structure
! constructors with default-initialized components left out, statement
! functions, elemental and intrinsic functions passed as arguments.
module shapes
  implicit none
  type point
    real :: x = 0.0, y = 0.0
  end type point
  type bag
    integer :: n
    real :: w = 1.0
  end type bag
  interface norm
    module procedure norm_r, norm_p
  end interface norm
  interface operator(.dot.)
    module procedure dot_p
  end interface operator(.dot.)
  interface operator(+)
    module procedure add_p
  end interface operator(+)
contains
  real function norm_r(v)
    real, intent(in) :: v(:)
    norm_r = sqrt(sum(v * v))
  end function norm_r
  real function norm_p(p)
    type(point), intent(in) :: p
    norm_p = sqrt(p%x**2 + p%y**2)
  end function norm_p
  real function dot_p(a, b)
    type(point), intent(in) :: a, b
    dot_p = a%x * b%x + a%y * b%y
  end function dot_p
  function add_p(a, b) result(c)
    type(point), intent(in) :: a, b
    type(point) :: c
    c = point(a%x + b%x, a%y + b%y)
  end function add_p
  elemental real function twice(t)
    real, intent(in) :: t
    twice = 2.0 * t
  end function twice
end module shapes

program expr_valid
  use shapes
  implicit none
  type(point) :: p, q, path(4)
  type(bag) :: b
  character(len=8) :: word
  real :: v(3), r, s, w(3)
  integer :: i, k(3)
  real :: sq, arg
  intrinsic sin
  sq(arg) = arg * arg
  word = 'abcdefgh'
  p = point(3.0, 4.0)
  q = p + p
  b = bag(3)
  v = [1.0, 2.0, 2.0]
  k = [3, 1, 2]
  path%x = v(1)
  path(2:3)%y = 1.0
  r = norm(v) + norm(p) + (p .dot. q)
  s = apply(sin, 0.5) + sq(2.0)
  w = twice(v(k))
  i = len(word(2:4)) + index(word, 'cd')
  print *, r, s, w, i, word(3:), b%w, path(2)%y, inner()
contains
  real function apply(f, t)
    interface
      real function f(x)
        real, intent(in) :: x
      end function f
    end interface
    real, intent(in) :: t
    apply = f(t)
  end function apply
  real function inner()
    inner = r + size(v) + mod(i, 2)
  end function inner
end program expr_valid
