! Specifier values and types of OPEN, CLOSE and INQUIRE; these errors do
! not end the walk.  Values compare ignoring case but not trailing blanks.
program io_specifiers
  integer :: u
  logical :: e
  real :: r
  open (10, file='x', status='OLD')
  open (11, status='old')
  open (12, status='ancient')          ! expected-error {{Invalid value for tag 'STATUS' at (1)}}
  open (13, status='old ')             ! expected-error {{Invalid value for tag 'STATUS' at (1)}}
  open (14, recl=r)                    ! expected-error {{RECL tag at (1) must be of type INTEGER}}
  open (15, access='stream', form='unformatted', action='readwrite')
  close (10, status='scratch')         ! expected-error {{Invalid value for tag 'STATUS' at (1)}}
  close (11, status='DELETE')
  inquire (file='x', unit=10, exist=e) ! expected-error {{Cannot specify both FILE and UNIT in INQUIRE statement at (1)}}
  inquire (exist=e)                    ! expected-error {{One of FILE or UNIT must be specified in INQUIRE statement at (1)}}
  inquire (unit=10, number=u, opened=e)
  rewind (u, iostat=r)                 ! expected-error {{IOSTAT tag at (1) must be of type INTEGER}}
end program io_specifiers
