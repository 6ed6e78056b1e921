! A section with a stride, or an open bound, is no shape for ALLOCATE.
program alloc_section
  real, allocatable :: a(:)
  allocate (a(1:10:2))     ! expected-error {{Bad array specification in ALLOCATE statement at (1)}}
end program alloc_section
