! An ALLOCATE object that is neither ALLOCATABLE nor a POINTER.
program alloc_target
  real :: s(3)
  allocate (s(3))          ! expected-error {{Expression in ALLOCATE statement at (1) must be ALLOCATABLE or a POINTER}}
end program alloc_target
