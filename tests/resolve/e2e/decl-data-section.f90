! A DATA element inside an implied DO is an array element, not a section.
program data_section
  integer :: a(8), i
  data (a(i:i+1), i = 1, 3) / 6 * 0 /   ! expected-error {{Array section not allowed in DATA statement at (1)}}
end program data_section
