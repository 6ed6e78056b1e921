! Derived types with defined operators, generic interfaces, an
! allocatable list that grows, optional arguments and character work.
module shapes
  implicit none
  private
  public :: point, operator(+), operator(.dist.), assignment(=), norm, &
            describe, polygon, add_vertex, perimeter

  type :: point
    real :: x = 0.0, y = 0.0
  end type point

  type :: polygon
    character(len=32) :: name = 'unnamed'
    integer :: n = 0
    type(point), allocatable :: v(:)
  end type polygon

  interface operator(+)
    module procedure add_points
  end interface

  interface operator(.dist.)
    module procedure distance
  end interface

  interface assignment(=)
    module procedure point_from_array
  end interface

  interface norm
    module procedure norm_point, norm_array
  end interface

contains

  elemental function add_points(a, b) result(c)
    type(point), intent(in) :: a, b
    type(point) :: c
    c%x = a%x + b%x
    c%y = a%y + b%y
  end function add_points

  real function distance(a, b)
    type(point), intent(in) :: a, b
    distance = sqrt((a%x - b%x)**2 + (a%y - b%y)**2)
  end function distance

  subroutine point_from_array(p, r)
    type(point), intent(out) :: p
    real, intent(in) :: r(2)
    p%x = r(1)
    p%y = r(2)
  end subroutine point_from_array

  real function norm_point(p)
    type(point), intent(in) :: p
    norm_point = sqrt(p%x**2 + p%y**2)
  end function norm_point

  real function norm_array(r)
    real, intent(in) :: r(:)
    norm_array = sqrt(sum(r * r))
  end function norm_array

  function describe(p, prefix) result(s)
    type(point), intent(in) :: p
    character(len=*), intent(in), optional :: prefix
    character(len=64) :: s
    character(len=16) :: pre
    if (present(prefix)) then
      pre = prefix
    else
      pre = 'point'
    end if
    write (s, '(a, " (", f6.2, ",", f6.2, ")")') trim(pre), p%x, p%y
  end function describe

  subroutine add_vertex(poly, p)
    type(polygon), intent(inout) :: poly
    type(point), intent(in) :: p
    type(point), allocatable :: tmp(:)
    if (.not. allocated(poly%v)) then
      allocate (poly%v(4))
    else if (poly%n == size(poly%v)) then
      allocate (tmp(2 * size(poly%v)))
      tmp(1:poly%n) = poly%v(1:poly%n)
      call move_alloc(tmp, poly%v)
    end if
    poly%n = poly%n + 1
    poly%v(poly%n) = p
  end subroutine add_vertex

  real function perimeter(poly)
    type(polygon), intent(in) :: poly
    integer :: i
    perimeter = 0.0
    do i = 1, poly%n
      perimeter = perimeter + (poly%v(i) .dist. poly%v(mod(i, poly%n) + 1))
    end do
  end function perimeter

end module shapes

program geometry
  use shapes
  implicit none
  type(point) :: a, b, c
  type(polygon) :: sq
  real :: r(2) = [3.0, 4.0]
  integer :: k

  a = point(1.0, 2.0)
  b = r
  c = a + b
  print *, trim(describe(c)), norm(c), norm(r)
  print *, trim(describe(a, prefix='origin'))
  sq%name = 'square'
  call add_vertex(sq, point(0.0, 0.0))
  call add_vertex(sq, point(1.0, 0.0))
  call add_vertex(sq, point(1.0, 1.0))
  call add_vertex(sq, point(0.0, 1.0))
  call add_vertex(sq, point(0.0, 0.5))
  print '(a, a, f8.3)', trim(sq%name), ': ', perimeter(sq)
  do k = 1, sq%n
    print *, k, sq%v(k)%x, sq%v(k)%y
  end do
end program geometry
! zor-env: ZOR_DUMP=
