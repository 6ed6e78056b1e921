! A heat-diffusion run in Fortran 95, self-contained: named nested DO
! constructs with EXIT and CYCLE, WHERE and FORALL constructs and
! statements, ALLOCATE and DEALLOCATE with STAT, pointers with NULLIFY,
! internal files, formatted output, and internal procedures.
program heat
  implicit none
  integer, parameter :: wp = 8
  real(wp), allocatable :: temp(:, :), next(:, :)
  real(wp), allocatable, target :: column(:)
  real(wp), pointer :: view(:) => null()
  logical, allocatable :: mask(:, :)
  integer :: nx, ny, ierr, step, i, j, hot
  real(wp) :: change, total
  character(len=40) :: line
  character(len=6) :: kind_name

  nx = 8
  ny = 6
  allocate (temp(nx, ny), next(nx, ny), stat=ierr)
  if (ierr /= 0) stop 'allocation failed'
  temp = 0.0_wp
  temp(1, :) = 100.0_wp
  next = temp

  iterate: do step = 1, 1000
    call relax(0.2_wp, change)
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
  deallocate (temp, next)

contains

  subroutine relax(alpha, delta)
    real(wp), intent(in) :: alpha
    real(wp), intent(out) :: delta
    integer :: p, q
    forall (p = 2:nx-1, q = 2:ny-1)
      next(p, q) = temp(p, q) + alpha * (temp(p-1, q) + temp(p+1, q) &
                 + temp(p, q-1) + temp(p, q+1) - 4.0_wp * temp(p, q))
    end forall
    where (next < 1.0e-12_wp) next = 0.0_wp
    delta = maxval(abs(next - temp))
    temp = next
  end subroutine relax

  function classify(x) result(label)
    real(wp), intent(in) :: x
    character(len=6) :: label
    integer :: degrees
    degrees = nint(x)
    if (degrees <= 0) then
      label = 'cold'
    else if (degrees < 50) then
      label = 'warm'
    else
      label = 'hot'
    end if
  end function classify

end program heat
