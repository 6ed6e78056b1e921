program p
  continue
end subroutine p ! expected-error {{Expecting END PROGRAM statement at (1)}}
! expected-error@none {{Unexpected end of file in 'end-mismatch.f90'}}
