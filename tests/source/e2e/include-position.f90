! Positions inside an included file name that file and its own line numbers.
! zor-files: include-position/strings.inc
program include_position
  character(len=8) :: s
  include 'include-position/strings.inc'
! expected-error@include-position/strings.inc:3 {{Missing '&' in continued character constant at (1)}}
end program include_position
