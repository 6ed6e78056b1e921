! An interface body is resolved as a unit of its own the first time its
! procedure's symbol is resolved.
program interface_body
  interface
    subroutine s(x)                ! expected-error {{Allocatable array at (1) must have a deferred shape}}
      real, allocatable :: x(10)
    end subroutine s
  end interface
end program interface_body
