! A realistic module: derived types with components and default
! initialisation, named constants of every type, abstract interfaces and
! procedure pointers, BIND(C) entities, and contained procedures with every
! prefix.  It parses without any message.
module geometry_kit
  implicit none
  private

  integer, parameter, public :: sp = kind(1.0)
  integer, parameter, public :: dp = kind(1.0d0)
  integer, parameter, public :: i8 = selected_int_kind(18)
  integer, parameter :: max_points = 1024, max_name = 63
  real(dp), parameter, public :: pi = 3.141592653589793_dp
  real(dp), parameter :: two_pi = 2.0_dp * pi, half_pi = pi / 2
  real, parameter :: tolerance = 1.0e-6
  double precision, parameter :: big = 1.0d300
  complex, parameter :: unit_i = (0.0, 1.0)
  complex(dp), parameter :: origin_c = (0.0_dp, 0.0_dp)
  logical, parameter :: debug = .false., verbose_output = .true.
  character(len=*), parameter :: kit_name = 'geometry kit'
  character(len=5), parameter :: short_tag = 'abc'
  character(len=2), parameter :: cut_tag = 'abcdef'
  character, parameter :: separator = ','
  integer, dimension(3), parameter :: axes = (/ 1, 2, 3 /)
  integer, dimension(4), parameter :: zeros = 0
  integer(i8), parameter :: big_count = 9000000000_i8
  integer, parameter :: mask_bits = 255

  type, public :: point
    real(dp) :: x = 0.0_dp
    real(dp) :: y = 0.0_dp
    real(dp) :: z = 0.0_dp
  end type point

  type, public :: named_point
    character(len=max_name) :: name = ''
    type(point) :: where
    integer :: tag = -1
  end type named_point

  type :: node
    integer :: value = 0
    type(node), pointer :: next => null()
  end type node

  type, public :: polygon
    private
    integer :: count = 0
    type(point), dimension(:), pointer :: vertices => null()
    real(dp), allocatable :: weights(:)
    logical :: closed = .true.
  end type polygon

  type, public :: matrix3
    sequence
    real(dp) :: a(3, 3)
  end type matrix3

  type, bind(c), public :: c_vector
    real(kind=8) :: components(3)
    integer(kind=4) :: length
  end type c_vector

  abstract interface
    function scalar_field(p) result(value)
      import :: point, dp
      type(point), intent(in) :: p
      real(dp) :: value
    end function scalar_field
    subroutine visitor(n, status)
      integer, intent(in) :: n
      integer, intent(out) :: status
    end subroutine visitor
  end interface

  type, public :: field_holder
    procedure(scalar_field), pointer, nopass :: evaluate => null()
    integer :: calls = 0
  end type field_holder

  interface
    function c_clock() bind(c, name='clock')
      integer :: c_clock
    end function c_clock
    subroutine c_fill(buffer, n) bind(c)
      integer :: n
      real :: buffer(n)
    end subroutine c_fill
  end interface

  interface norm
    module procedure norm_point, norm_vector
  end interface norm

  procedure(scalar_field), pointer :: default_field => null()
  procedure(visitor), pointer, public :: on_visit => null()

  integer, bind(c, name='kit_counter') :: counter
  real(dp), bind(c) :: kit_scale
  real(dp), save, target :: workspace(max_points)
  integer, save :: calls_made = 0
  real(dp), allocatable, dimension(:, :) :: table
  real, pointer :: scratch(:) => null()
  logical, volatile :: interrupted
  integer, protected, public :: last_status = 0
  character(len=80) :: last_message = 'none'
  type(point), parameter :: origin = point(0.0_dp, 0.0_dp, 0.0_dp)
  type(named_point), save :: landmarks(8)
  complex(dp) :: phase = (1.0_dp, 0.0_dp)
  real*8 :: old_style_real
  integer*2 :: old_style_short
  complex*16 :: old_style_complex
  logical*1 :: old_style_flag
  character*10, save :: legacy_label = 'legacy'

  public :: norm, distance, translate, area, reset, swap, clamp
  public :: accumulate, fill_workspace, count_nodes, apply_field
  public :: interrupted, last_message, landmarks

contains

  pure function norm_point(p) result(length)
    type(point), intent(in) :: p
    real(dp) :: length
    length = sqrt(p%x**2 + p%y**2 + p%z**2)
  end function norm_point

  pure function norm_vector(v) result(length)
    real(dp), intent(in) :: v(:)
    real(dp) :: length
    length = sqrt(sum(v**2))
  end function norm_vector

  elemental function distance(a, b)
    type(point), intent(in) :: a, b
    real(dp) :: distance
    distance = sqrt((a%x - b%x)**2 + (a%y - b%y)**2 + (a%z - b%z)**2)
  end function distance

  elemental subroutine translate(p, dx, dy)
    type(point), intent(inout) :: p
    real(dp), intent(in) :: dx, dy
    p%x = p%x + dx
    p%y = p%y + dy
  end subroutine translate

  real(dp) function area(poly)
    type(polygon), intent(in) :: poly
    integer :: i, j
    area = 0.0_dp
    if (poly%count < 3) return
    do i = 1, poly%count
      j = mod(i, poly%count) + 1
      area = area + poly%vertices(i)%x * poly%vertices(j)%y &
                  - poly%vertices(j)%x * poly%vertices(i)%y
    end do
    area = abs(area) / 2
  end function area

  subroutine reset(poly)
    type(polygon), intent(inout) :: poly
    if (associated(poly%vertices)) deallocate(poly%vertices)
    if (allocated(poly%weights)) deallocate(poly%weights)
    poly%count = 0
    last_status = 0
  end subroutine reset

  subroutine swap(a, b)
    real(dp), intent(inout) :: a, b
    real(dp) :: t
    t = a
    a = b
    b = t
  end subroutine swap

  pure real(dp) function clamp(x, lo, hi)
    real(dp), intent(in) :: x, lo, hi
    clamp = min(max(x, lo), hi)
  end function clamp

  recursive integer function count_nodes(head) result(n)
    type(node), pointer :: head
    if (.not. associated(head)) then
      n = 0
    else
      n = 1 + count_nodes(head%next)
    end if
  end function count_nodes

  recursive subroutine accumulate(values, total, depth)
    real(dp), intent(in) :: values(:)
    real(dp), intent(inout) :: total
    integer, intent(in), optional :: depth
    integer :: level
    level = 0
    if (present(depth)) level = depth
    if (size(values) == 0) return
    total = total + values(1)
    call accumulate(values(2:), total, level + 1)
  end subroutine accumulate

  subroutine fill_workspace(n, value)
    integer, value :: n
    real(dp), intent(in) :: value
    integer :: i
    do i = 1, min(n, max_points)
      workspace(i) = value * i
    end do
    calls_made = calls_made + 1
  end subroutine fill_workspace

  function apply_field(holder, p) result(v)
    type(field_holder), intent(inout) :: holder
    type(point), intent(in) :: p
    real(dp) :: v
    v = 0.0_dp
    if (associated(holder%evaluate)) then
      v = holder%evaluate(p)
      holder%calls = holder%calls + 1
    end if
  end function apply_field

  integer function c_compatible(x) bind(c, name='kit_compatible')
    integer, value :: x
    c_compatible = x + 1
  end function c_compatible

  subroutine describe(p, text)
    type(named_point), intent(in) :: p
    character(len=*), intent(out) :: text
    character(len=16) :: buffer
    write (buffer, '(f16.6)') p%where%x
    text = trim(p%name) // separator // adjustl(buffer)
  end subroutine describe

  function first_landmark() result(found)
    type(named_point) :: found
    found = landmarks(1)
  end function first_landmark

  subroutine with_locals()
    integer :: i, j
    real(dp) :: local_table(3, 3)
    character(len=12) :: words(2) = (/ 'alpha       ', 'beta        ' /)
    external :: c_fill
    intrinsic :: sqrt
    dimension :: j(2)
    do i = 1, 3
      local_table(i, :) = real(i, dp)
    end do
    j = axes(1:2)
    words(1) = kit_name(1:5)
  end subroutine with_locals

end module geometry_kit
