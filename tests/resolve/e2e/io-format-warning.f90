! A faulty constant format is warning 100, and the unit goes no further.
! zor-no-file: io_format_warning.mod
module io_format_warning
contains
  subroutine s()
    write (*, '(i5') 1     ! expected-warning 100 {{Unexpected end of format string in format string at (1)}}
  end subroutine s
end module io_format_warning
