! Parse-time messages of the input/output statements.
program io_errors
  integer :: n, k, u
  real :: x, a(3)
  namelist /grp/ n, x
  open (file='x')                ! expected-error {{Missing unit specification in OPEN statement at (1)}}
  read (5, nml=grp) x            ! expected-error {{NAMELIST I/O statement at (1) must not have an I/O list}}
  close (10, status='keep', status='delete') ! expected-error {{Duplicate STATUS specification at (1)}}
  inquire (10, iolength=n)       ! expected-error {{IOLENGTH tag invalid in INQUIRE statement at (1)}}
  read *, (k, k = 1, 3)          ! expected-error {{Iterator variable 'k' cannot appear in a READ io-list at (1)}}
  write (10, *, err=10, err=20) x ! expected-error {{Duplicate ERR label specification at (1)}}
  read (5, *) 3                  ! expected-error {{Expected variable in READ statement at (1)}}
  read (5, nml=x)                ! expected-error {{Symbol 'x' at (1) must be a NAMELIST group name}}
  write (6, *) (a(k), k = 1, 3   ! expected-error {{Syntax error in I/O iterator at (1)}}
10 continue
20 continue
end program io_errors
