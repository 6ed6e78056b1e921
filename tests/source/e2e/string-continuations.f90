! Character literals continued across lines: only an '&' at the very end of
! the line continues one, and the next line resumes after its own '&'.
program string_continuations
  character(len=40) :: s
  s = 'a&
      &b& ! still in the string'
  s = 'c&

      ! a comment line between the parts
      &d'
end program string_continuations
