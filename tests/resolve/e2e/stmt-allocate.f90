! ALLOCATE objects: an element or a section with both bounds is accepted;
! a REAL STAT= is reported and the statement goes on; a whole array ends
! the walk.
program alloc
  real, allocatable :: a(:), b(:, :)
  real :: s
  integer :: st
  allocate (a(10))
  deallocate (a)
  allocate (a(1:10), b(2, 3), stat=st)
  deallocate (a, b)
  allocate (a(3), stat=s)  ! expected-error {{STAT tag in ALLOCATE statement at (1) must be of type INTEGER}}
  deallocate (s)           ! expected-error {{Expression in DEALLOCATE statement at (1) must be ALLOCATABLE or a POINTER}}
  allocate (a)             ! expected-error {{Bad array specification in ALLOCATE statement at (1)}}
  allocate (s)
end program alloc
