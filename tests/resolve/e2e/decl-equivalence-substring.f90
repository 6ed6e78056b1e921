! A substring in EQUIVALENCE may not be empty.
program equivalence_substring
  real :: a
  character(len=4) :: c
  equivalence (a, c(3:2))   ! expected-error {{Zero-length substring at (1) is not allowed in an EQUIVALENCE}}
end program equivalence_substring
