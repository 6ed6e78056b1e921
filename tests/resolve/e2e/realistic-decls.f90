! Declarations that real programs combine: PROTECTED and SAVE module
! variables, COMMON in a module, enumerations, procedure pointers,
! dummy procedures with explicit and optional interfaces, VALUE and
! VOLATILE dummies, automatic arrays, character results sized by their
! arguments, ENTRY points, generic subroutines, namelists of module data.
module config_m
  use, intrinsic :: iso_c_binding, only: c_int
  implicit none
  private
  public :: level, set_level, nsteps, tol, log_name, settings, red, green, blue, &
            colour_name, counter_t, bump, stepper, use_stepper, euler, heun
  integer, protected :: level = 1
  integer, save :: nsteps = 10
  real :: tol
  character(len=*), parameter :: log_name = 'run.log'
  common /cfg/ tol
  namelist /settings/ nsteps, tol
  enum, bind(c)
    enumerator :: red = 1, green, blue
  end enum
  type counter_t
    integer :: n = 0
    type(counter_t), pointer :: next => null()
  end type counter_t
  abstract interface
    subroutine stepper(y, h)
      real, intent(inout) :: y(:)
      real, value :: h
    end subroutine stepper
  end interface
  interface bump
    module procedure bump_counter, bump_int
  end interface
contains
  subroutine set_level(k)
    integer, intent(in) :: k
    level = max(0, min(3, k))
  end subroutine set_level
  function colour_name(c) result(s)
    integer(c_int), intent(in) :: c
    character(len=5) :: s
    select case (c)
    case (red)
      s = 'red'
    case (green)
      s = 'green'
    case default
      s = 'blue'
    end select
  end function colour_name
  subroutine bump_counter(c)
    type(counter_t), intent(inout) :: c
    c%n = c%n + 1
  end subroutine bump_counter
  subroutine bump_int(i, by)
    integer, intent(inout) :: i
    integer, intent(in), optional :: by
    if (present(by)) then
      i = i + by
    else
      i = i + 1
    end if
  end subroutine bump_int
  subroutine euler(y, h)
    real, intent(inout) :: y(:)
    real, value :: h
    y = y - h * y
  end subroutine euler
  subroutine heun(y, h)
    real, intent(inout) :: y(:)
    real, value :: h
    real :: k1(size(y)), k2(size(y))
    k1 = -y
    k2 = -(y + h * k1)
    y = y + 0.5 * h * (k1 + k2)
  end subroutine heun
  subroutine use_stepper(step, y, n, monitor)
    procedure(stepper) :: step
    real, intent(inout) :: y(:)
    integer, intent(in) :: n
    interface
      subroutine monitor(k, y)
        integer, intent(in) :: k
        real, intent(in) :: y(:)
      end subroutine monitor
    end interface
    optional :: monitor
    integer :: k
    do k = 1, n
      call step(y, 0.1)
      if (present(monitor)) call monitor(k, y)
    end do
  end subroutine use_stepper
end module config_m

module util_m
  implicit none
contains
  function pad_to(s, n) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: n
    character(len=max(n, len(s))) :: r
    r = s
  end function pad_to
  recursive function fact(n) result(f)
    integer, intent(in) :: n
    integer :: f
    if (n <= 1) then
      f = 1
    else
      f = n * fact(n - 1)
    end if
  end function fact
  pure subroutine split(x, whole, frac)
    real, intent(in) :: x
    integer, intent(out) :: whole
    real, intent(out) :: frac
    whole = int(x)
    frac = x - whole
  end subroutine split
  elemental subroutine swap(a, b)
    real, intent(inout) :: a, b
    real :: t
    t = a
    a = b
    b = t
  end subroutine swap
  subroutine work(n, a, flag)
    integer, intent(in) :: n
    real, intent(inout) :: a(n)
    logical, volatile :: flag
    real :: scratch(2 * n)
    real, allocatable, save :: history(:)
    if (.not. allocated(history)) allocate(history(n))
    scratch(1:n) = a
    scratch(n+1:) = a ** 2
    history = scratch(1:n)
    a = scratch(n+1:)
    flag = .true.
  end subroutine work
  subroutine show(k, y)
    integer, intent(in) :: k
    real, intent(in) :: y(:)
    print '(i3, 3f10.5)', k, y
  end subroutine show
end module util_m

subroutine counters(n, total)
  integer, intent(in) :: n
  integer, intent(out) :: total
  integer, save :: calls = 0
  calls = calls + 1
  total = n * calls
  return
entry reset_counters(total)
  calls = 0
  total = 0
end subroutine counters

program decls
  use config_m
  use util_m
  implicit none
  interface
    subroutine counters(n, total)
      integer, intent(in) :: n
      integer, intent(out) :: total
    end subroutine counters
    subroutine reset_counters(total)
      integer, intent(out) :: total
    end subroutine reset_counters
  end interface
  type(counter_t) :: c
  procedure(stepper), pointer :: method => null()
  real :: y(3), p, q
  integer :: i, w, tot
  logical :: flag
  real :: fr
  call set_level(2)
  call bump(c)
  i = 4
  call bump(i, by=3)
  call bump(i)
  print *, level, c%n, i, colour_name(green), log_name
  y = (/ 1.0, 2.0, 3.0 /)
  method => heun
  call use_stepper(method, y, 3)
  method => euler
  call use_stepper(method, y, 2, show)
  print *, '[' // pad_to('ab', 5) // ']', fact(5)
  call split(3.75, w, fr)
  p = 1.0
  q = 2.0
  call swap(p, q)
  call work(3, y, flag)
  call counters(2, tot)
  call reset_counters(tot)
  tol = 1.0e-6
  write (*, nml=settings)
  print *, w, fr, p, q, y, flag, tot, blue
end program decls
! zor-env: ZOR_DUMP=
