! A free-form line longer than 132 characters is cut and reported once,
! however often the statement matchers read it; what is cut is never read.
! expected-warning@none 115 {{Line 5 of long-free-line.f90 is being truncated}}
program long_free_line
  continue                                                                                                                          + ) ! xx
end program long_free_line
