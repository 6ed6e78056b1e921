! The file ends inside an open DO construct of an internal procedure whose
! body already holds statements.
! expected-error@none {{Unexpected end of file in 'robust-eof-internal.f90'}}
program p
contains
  subroutine s
    integer :: i
    i = 1
    do
      i = i + 1
