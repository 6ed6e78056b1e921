! Free-form continuation lines, with comment and blank lines between them.
program &   ! a comment after the '&'

     ! a comment line
      & continuations
  con&
  &tinue
  continue &
    ; continue
end program &
  continuations
