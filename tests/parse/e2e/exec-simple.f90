! Messages of STOP, PAUSE, RETURN, ALLOCATE, DEALLOCATE, NULLIFY and the
! image-control statements.
subroutine exec_simple(p, s)
  real, pointer, intent(in) :: p
  integer, intent(in) :: s
  real, allocatable :: a(:)
  integer :: i, n
  stop 123456                    ! expected-error {{Too many digits in stop/pause code at (1)}}
  stop 1+1                       ! expected-error {{Syntax error in STOP statement at (1)}}
  pause n                        ! expected-error {{Syntax error in PAUSE statement at (1)}}
  allocate (stat=i, a(n))        ! expected-error {{Syntax error in ALLOCATE statement at (1)}}
  allocate (a(n), stat=s)        ! expected-error {{STAT variable 's' of ALLOCATE statement at (1) cannot be INTENT(IN)}}
  deallocate (p)                 ! expected-error {{Cannot DEALLOCATE INTENT(IN) dummy variable 'p' at (1)}}
  nullify (p)                    ! expected-error {{Cannot NULLIFY the INTENT(IN) pointer 'p' at (1)}}
  sync images ()                 ! expected-error {{Missing image number at (1)}}
  sync all (stat=i, stat=n)      ! expected-error {{Duplicate stat variable at (1)}}
end subroutine exec_simple
