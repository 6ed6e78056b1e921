! A heat-diffusion grid in Fortran 95: a module with allocatable state,
! named nested constructs with EXIT and CYCLE, WHERE and FORALL in both
! forms, ALLOCATE and DEALLOCATE with STAT, pointers with NULLIFY,
! internal files and formatted output.
module grid_mod
  implicit none
  integer, parameter :: wp = 8
  real(wp), allocatable, save :: temp(:, :), next(:, :)
  real(wp), pointer, save :: view(:) => null()
  integer, save :: nx = 0, ny = 0
contains
  subroutine grid_create(mx, my, ierr)
    integer, intent(in) :: mx, my
    integer, intent(out) :: ierr
    ierr = 0
    if (allocated(temp)) deallocate (temp, next, stat=ierr)
    if (ierr /= 0) return
    allocate (temp(mx, my), next(mx, my), stat=ierr)
    if (ierr /= 0) return
    nx = mx
    ny = my
    temp = 0.0_wp
    temp(1, :) = 100.0_wp
    next = temp
  end subroutine grid_create

  subroutine grid_step(alpha, change)
    real(wp), intent(in) :: alpha
    real(wp), intent(out) :: change
    integer :: i, j
    forall (i = 2:nx-1, j = 2:ny-1)
      next(i, j) = temp(i, j) + alpha * (temp(i-1, j) + temp(i+1, j) &
                 + temp(i, j-1) + temp(i, j+1) - 4.0_wp * temp(i, j))
    end forall
    where (next < 1.0e-12_wp) next = 0.0_wp
    change = maxval(abs(next - temp))
    temp = next
  end subroutine grid_step

  subroutine grid_destroy()
    integer :: ierr
    if (associated(view)) nullify (view)
    if (allocated(temp)) deallocate (temp, stat=ierr)
    if (allocated(next)) deallocate (next, stat=ierr)
    nx = 0
    ny = 0
  end subroutine grid_destroy

  function classify(x) result(label)
    real(wp), intent(in) :: x
    character(len=6) :: label
    integer :: degrees
    degrees = nint(x)
    classes: if (degrees <= 0) then
      label = 'cold'
    else if (degrees < 50) then classes
      label = 'warm'
    else classes
      label = 'hot'
    end if classes
  end function classify
end module grid_mod

program heat
  use grid_mod
  implicit none
  integer :: ierr, step, i, j, hot
  real(wp) :: change, total
  real(wp), allocatable, target :: column(:)
  logical, allocatable :: mask(:, :)
  character(len=40) :: line
  character(len=6) :: kind_name

  call grid_create(8, 6, ierr)
  if (ierr /= 0) stop 'allocation failed'

  iterate: do step = 1, 1000
    call grid_step(0.2_wp, change)
    if (change < 1.0e-6_wp) exit iterate
    if (mod(step, 100) /= 0) cycle iterate
    write (line, '(a, i5, es12.4)') 'step', step, change
    print '(a)', trim(line)
  end do iterate

  allocate (mask(nx, ny), column(ny), stat=ierr)
  if (ierr /= 0) then
    print *, 'no room'
    stop
  end if
  mask = temp > 10.0_wp
  where (mask)
    next = 1.0_wp
  elsewhere (temp > 1.0_wp)
    next = 0.5_wp
  elsewhere
    next = 0.0_wp
  end where

  hot = 0
  rows: do i = 1, nx
    cols: do j = 1, ny
      if (.not. mask(i, j)) cycle cols
      hot = hot + 1
      if (hot > 20) exit rows
    end do cols
  end do rows

  forall (j = 1:ny) column(j) = sum(temp(:, j))
  total = 0.0_wp
  do j = 1, ny
    total = total + column(j)
  end do
  view => column
  kind_name = classify(view(1))
  write (*, 100) hot, total, kind_name
100 format (' hot cells:', i4, ' total:', f12.3, 1x, a)

  read (line(6:10), '(i5)', iostat=ierr) step
  if (ierr == 0 .and. step > 0) then
    write (*, '(a, i0)') 'last reported step ', step
  else if (ierr > 0) then
    write (*, *) 'bad record'
  else
    continue
  end if

  nullify (view)
  deallocate (mask, column, stat=ierr)
  call grid_destroy()
end program heat
