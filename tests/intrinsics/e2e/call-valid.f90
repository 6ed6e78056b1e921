! Valid CALLs of the intrinsic subroutines and the subroutines of the
! intrinsic modules, with positional and keyword arguments, other kinds
! and optional arguments left out: none is an error.
module targets
  use iso_c_binding
  implicit none
  real(c_float), target :: grid(2, 3)
  abstract interface
    subroutine action(i)
      integer, intent(in) :: i
    end subroutine action
  end interface
  type holder
    procedure(action), pointer, nopass :: run
  end type holder
contains
  subroutine hook() bind(c)
  end subroutine hook
end module targets

subroutine every_call(p, fp)
  use targets
  use ieee_arithmetic
  use ieee_exceptions
  implicit none
  type(c_ptr), intent(in) :: p
  type(c_funptr), intent(in) :: fp
  real :: t, h(4)
  real(8) :: t8, h8(2, 2)
  character(len=8) :: d
  character(len=10) :: tm
  character(len=5) :: z
  character(len=64) :: arg, val
  integer :: v(8), n, seed(33), cnt, rate, cmax, length, stat, i
  integer(8) :: cnt8, rate8
  real, allocatable :: from(:), to(:)
  real(c_float), pointer :: fa(:, :)
  integer, pointer :: fi
  procedure(), pointer :: fproc
  procedure(action), pointer :: fact
  type(holder) :: box
  logical :: flag, flags(2)
  type(ieee_status_type) :: status
  type(ieee_round_type) :: round

  call cpu_time(t)
  call cpu_time(time=t8)
  call date_and_time(d, tm, z, v)
  call date_and_time(values=v)
  call date_and_time()
  call system_clock(cnt, rate, cmax)
  call system_clock(count=cnt8, count_rate=rate8)
  call system_clock()
  call random_number(h)
  call random_number(harvest=h8)
  call random_number(t)
  call random_seed()
  call random_seed(size=n)
  call random_seed(get=seed(1:n))
  call random_seed(put=seed(1:n))
  i = 0
  call mvbits(15, 0, 2, i, 3)
  call mvbits(from=[1, 2], frompos=0, len=1, to=v(1:2), topos=4)
  call get_command(arg, length, stat)
  call get_command()
  call get_command_argument(1, arg, length, stat)
  call get_command_argument(number=0, value=arg)
  call get_environment_variable('HOME', val, length, stat, .true.)
  call get_environment_variable(name='PATH')
  allocate (from(3))
  call move_alloc(from, to)
  call move_alloc(from=to, to=from)
  call c_f_pointer(p, fa, [2, 3])
  call c_f_pointer(cptr=p, fptr=fi)
  call c_f_pointer(c_loc(grid), fa, shape=shape(grid))
  call c_f_procpointer(fp, fproc)
  call c_f_procpointer(c_funloc(hook), fproc)
  call c_f_procpointer(cptr=fp, fptr=fact)
  call c_f_procpointer(fp, box%run)
  call ieee_get_flag(ieee_overflow, flag)
  call ieee_get_flag(flag_value=flags(2), flag=ieee_inexact)
  call ieee_set_flag(ieee_invalid, .false.)
  call ieee_get_halting_mode(ieee_divide_by_zero, flag)
  call ieee_set_halting_mode(ieee_underflow, .false.)
  call ieee_get_status(status)
  call ieee_set_status(status)
  call ieee_get_rounding_mode(round)
  call ieee_set_rounding_mode(ieee_nearest)
  print *, t, t8, h, h8, d, tm, z, v, cnt, rate, cmax, cnt8, rate8, i, flag, flags
end subroutine every_call
