! I/O-heavy program: formats, namelists, internal files, OPEN/INQUIRE/CLOSE,
! IOSTAT and END handling, non-advancing I/O, implied DO lists.
program report
  implicit none
  integer, parameter :: nmax = 20
  integer :: n, i, ios, u, nrec
  real :: values(nmax), scale
  character(len=32) :: label, fname
  character(len=80) :: line
  logical :: exists, opened
  namelist /config/ n, scale, label

  n = 5
  scale = 2.5
  label = 'default'
  fname = 'report.dat'

  u = 12
  open (unit=u, file=fname, status='replace', action='write', &
        form='formatted', iostat=ios)
  if (ios /= 0) stop 'cannot open'
  write (u, nml=config)
  do i = 1, n
    write (u, '(i4, 1x, f10.3)') i, scale * i
  end do
  close (u)

  inquire (file=fname, exist=exists, opened=opened)
  if (.not. exists) stop 1

  open (unit=11, file=fname, status='old', action='read', position='rewind')
  read (11, nml=config, iostat=ios)
  if (ios /= 0) then
    write (*, '(a, i0)') 'namelist read failed: ', ios
  end if
  nrec = 0
  do
    read (11, '(a)', iostat=ios) line
    if (ios < 0) exit
    if (ios > 0) cycle
    nrec = nrec + 1
    read (line, *, iostat=ios) i, values(nrec)
    if (nrec == nmax) exit
  end do
  rewind (11)
  close (11, status='delete')

  write (*, 100) trim(label), nrec
100 format ('Label: ', a, /, 'Records: ', i0)
  write (*, '(20(f8.2, :, ", "))') (values(i), i = 1, nrec)
  write (*, fmt='(a)', advance='no') 'progress:'
  do i = 1, 3
    write (*, '(1x, i0)', advance='no') i
  end do
  write (*, *)
  write (line, '(3(i3.3, "-"))') 1, 22, 333
  print '(a)', line(1:12)
  call table(values(1:nrec))
contains
  subroutine table(v)
    real, intent(in) :: v(:)
    integer :: k
    character(len=20) :: fmt
    write (fmt, '("(", i0, "(es10.3))")') size(v)
    write (*, fmt) v
    write (*, 200) (k, v(k), k = 1, size(v))
200 format (i3, ': ', g12.5)
  end subroutine table
end program report
! zor-env: ZOR_DUMP=
