! A small simulation: particles in a box, WHERE and FORALL, array
! intrinsics, a random-number stream, pointers to array sections and a
! recursive routine.
module particles
  implicit none
  integer, parameter :: wp = kind(1.0d0)
  type :: swarm
    real(wp), allocatable :: pos(:,:), vel(:,:)
    integer :: n = 0
  end type swarm
contains
  subroutine init_swarm(s, n)
    type(swarm), intent(out) :: s
    integer, intent(in) :: n
    s%n = n
    allocate (s%pos(2, n), s%vel(2, n))
    call random_number(s%pos)
    call random_number(s%vel)
    s%vel = 2.0_wp * s%vel - 1.0_wp
  end subroutine init_swarm

  subroutine step(s, dt)
    type(swarm), intent(inout) :: s
    real(wp), intent(in) :: dt
    integer :: i
    s%pos = s%pos + dt * s%vel
    where (s%pos < 0.0_wp)
      s%pos = -s%pos
      s%vel = -s%vel
    elsewhere (s%pos > 1.0_wp)
      s%pos = 2.0_wp - s%pos
      s%vel = -s%vel
    end where
    forall (i = 1:s%n, abs(s%vel(1, i)) > 0.9_wp) s%vel(1, i) = 0.9_wp * s%vel(1, i)
  end subroutine step

  real(wp) function energy(s)
    type(swarm), intent(in) :: s
    energy = 0.5_wp * sum(s%vel**2)
  end function energy

  recursive function count_cells(x, lo, hi, depth) result(k)
    real(wp), intent(in) :: x(:)
    real(wp), intent(in) :: lo, hi
    integer, intent(in) :: depth
    integer :: k
    real(wp) :: mid
    if (depth == 0 .or. size(x) == 0) then
      k = merge(1, 0, size(x) > 0)
      return
    end if
    mid = 0.5_wp * (lo + hi)
    k = count_cells(pack(x, x < mid), lo, mid, depth - 1) + &
        count_cells(pack(x, x >= mid), mid, hi, depth - 1)
  end function count_cells
end module particles

program simulate
  use particles
  implicit none
  type(swarm) :: s
  real(wp), pointer :: xs(:)
  real(wp), allocatable, target :: buffer(:)
  integer :: it

  call init_swarm(s, 100)
  do it = 1, 50
    call step(s, 0.01_wp)
    if (mod(it, 10) == 0) print '(i4, f12.6)', it, energy(s)
  end do
  allocate (buffer(s%n))
  buffer = s%pos(1, :)
  xs => buffer(1:s%n:2)
  print *, 'occupied cells:', count_cells(xs, 0.0_wp, 1.0_wp, 3)
  print *, 'max speed:', maxval(sqrt(sum(s%vel**2, dim=1)))
  print *, 'mean x:', sum(s%pos(1, :)) / s%n, minloc(s%pos(1, :))
  deallocate (buffer)
end program simulate
! zor-env: ZOR_DUMP=
