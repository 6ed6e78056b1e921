! Record files in Fortran 95: OPEN, CLOSE, INQUIRE (with IOLENGTH),
! BACKSPACE, REWIND, ENDFILE, direct-access records, NAMELIST input and
! output, non-advancing reads, DO WHILE loops, pointer lists built with
! ALLOCATE and walked with pointer assignment.
program records
  implicit none
  type node
    integer :: key
    real :: weight
    type(node), pointer :: next => null()
  end type node
  integer, parameter :: unit_seq = 11, unit_dir = 12
  type(node), pointer :: head, cursor
  integer :: ios, reclen, i, n, count
  real :: w
  logical :: exists, isopen
  character(len=80) :: name, buffer
  character(len=10) :: action
  namelist /config/ n, w, name

  n = 5
  w = 1.5
  name = 'records.dat'
  open (unit=unit_seq, file='config.nml', status='replace', action='write', &
        iostat=ios)
  if (ios /= 0) stop 1
  write (unit_seq, nml=config)
  close (unit_seq)
  open (unit_seq, file='config.nml', status='old', action='read')
  read (unit_seq, nml=config, iostat=ios)
  close (unit_seq, status='delete')

  inquire (iolength=reclen) i, w
  open (unit_dir, file=trim(name), access='direct', form='unformatted', &
        recl=reclen, status='replace', iostat=ios, err=900)
  do i = 1, n
    write (unit_dir, rec=i) i, w * i
  end do
  inquire (unit=unit_dir, opened=isopen, action=action, name=buffer)
  if (isopen) close (unit_dir, status='keep')
  inquire (file=trim(name), exist=exists)
  if (.not. exists) stop 2

  ! A linked list of the records, newest first.
  nullify (head)
  open (unit_dir, file=trim(name), access='direct', form='unformatted', &
        recl=reclen, status='old')
  do i = n, 1, -1
    allocate (cursor)
    read (unit_dir, rec=i, iostat=ios) cursor%key, cursor%weight
    if (ios /= 0) exit
    cursor%next => head
    head => cursor
  end do
  close (unit_dir)

  count = 0
  cursor => head
  do while (associated(cursor))
    count = count + 1
    print '(i4, f8.2)', cursor%key, cursor%weight
    cursor => cursor%next
  end do

  ! A sequential file read back one line at a time without advancing.
  open (unit_seq, file='lines.txt', status='replace', form='formatted')
  write (unit_seq, '(a)') 'first', 'second', 'third'
  endfile (unit_seq)
  rewind (unit_seq)
  i = 0
  do
    read (unit_seq, '(a)', advance='no', size=n, iostat=ios, eor=10, &
          end=20) buffer
10  i = i + 1
  end do
20 backspace (unit_seq)
  backspace unit_seq
  rewind unit_seq
  close (unit_seq, status='delete')
  write (*, '(a, i0, a, i0)') 'lines ', i, ' nodes ', count

  do while (associated(head))
    cursor => head%next
    deallocate (head)
    head => cursor
  end do
  stop
900 write (*, *) 'cannot open ', trim(name)
end program records
