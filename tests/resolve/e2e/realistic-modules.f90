! Several modules used together: renames and ONLY lists, generic names
! extended across modules, defined operators on intrinsic-type pairs,
! PRIVATE components with accessors, interface blocks with IMPORT,
! PARAMETER arrays in constant expressions, named constructs.
module kinds_m
  implicit none
  integer, parameter :: i8 = selected_int_kind(18), r8 = kind(1.0d0)
  integer, parameter :: primes(5) = (/ 2, 3, 5, 7, 11 /)
  integer, parameter :: nprime = size(primes), big = primes(nprime) ** 2
  real(r8), parameter :: weights(3) = (/ 0.25_r8, 0.5_r8, 0.25_r8 /)
end module kinds_m

module vec_m
  use kinds_m, only: r8
  implicit none
  private
  public :: vec3, operator(.cross.), operator(==), length, make_vec, scale

  type vec3
    private
    real(r8) :: c(3) = 0.0_r8
  end type vec3

  interface operator(.cross.)
    module procedure cross
  end interface
  interface operator(==)
    module procedure vec_eq
  end interface
  interface scale
    module procedure scale_vec
  end interface
contains
  pure function make_vec(x, y, z) result(v)
    real(r8), intent(in) :: x, y, z
    type(vec3) :: v
    v%c = (/ x, y, z /)
  end function make_vec
  pure function cross(a, b) result(v)
    type(vec3), intent(in) :: a, b
    type(vec3) :: v
    v%c(1) = a%c(2) * b%c(3) - a%c(3) * b%c(2)
    v%c(2) = a%c(3) * b%c(1) - a%c(1) * b%c(3)
    v%c(3) = a%c(1) * b%c(2) - a%c(2) * b%c(1)
  end function cross
  elemental logical function vec_eq(a, b)
    type(vec3), intent(in) :: a, b
    vec_eq = all(abs(a%c - b%c) < 1.0e-12_r8)
  end function vec_eq
  real(r8) function length(v)
    type(vec3), intent(in) :: v
    length = sqrt(sum(v%c ** 2))
  end function length
  function scale_vec(v, f) result(w)
    type(vec3), intent(in) :: v
    real(r8), intent(in) :: f
    type(vec3) :: w
    w%c = v%c * f
  end function scale_vec
end module vec_m

module more_scale_m
  use kinds_m, only: r8
  use vec_m, only: scale
  implicit none
  private
  public :: scale
  interface scale
    module procedure scale_array
  end interface
contains
  function scale_array(a, f) result(b)
    real(r8), intent(in) :: a(:), f
    real(r8) :: b(size(a))
    b = a * f
  end function scale_array
end module more_scale_m

module callback_m
  use kinds_m, only: r8
  implicit none
  abstract interface
    function unary(x) result(y)
      import :: r8
      real(r8), intent(in) :: x
      real(r8) :: y
    end function unary
  end interface
contains
  function apply(f, xs) result(ys)
    procedure(unary) :: f
    real(r8), intent(in) :: xs(:)
    real(r8) :: ys(size(xs))
    integer :: i
    do i = 1, size(xs)
      ys(i) = f(xs(i))
    end do
  end function apply
  function half(x) result(y)
    real(r8), intent(in) :: x
    real(r8) :: y
    y = 0.5_r8 * x
  end function half
end module callback_m

program use_modules
  use kinds_m
  use vec_m, only: vec3, operator(.cross.), operator(==), norm => length, make_vec, scale
  use more_scale_m
  use callback_m, only: apply, half
  implicit none
  type(vec3) :: ex, ey, ez
  real(r8) :: a(4), t(4)
  integer(i8) :: acc
  integer :: i, j
  ex = make_vec(1.0_r8, 0.0_r8, 0.0_r8)
  ey = make_vec(0.0_r8, 1.0_r8, 0.0_r8)
  ez = ex .cross. ey
  print *, ez == make_vec(0.0_r8, 0.0_r8, 1.0_r8), norm(scale(ez, 2.0_r8))
  a = (/ (real(i, r8), i = 1, 4) /)
  t = scale(a, 3.0_r8)
  print *, t, apply(half, a)
  acc = 0
  outer: do i = 1, nprime
    inner: do j = 1, nprime
      if (j > i) cycle outer
      if (primes(i) * primes(j) > big) exit outer
      acc = acc + int(primes(i) * primes(j), i8)
    end do inner
  end do outer
  print *, acc, sum(weights), big
end program use_modules
! zor-env: ZOR_DUMP=
