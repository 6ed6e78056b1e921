! A dummy of a BIND(C) procedure may be OPTIONAL or VALUE, not both; an
! interface body is judged as a definition is.
module dbov
  use, intrinsic :: iso_c_binding
  implicit none
  interface
    subroutine c_side(n, x) bind(c)
      import :: c_int, c_double
      integer(c_int), value :: n
      real(c_double), optional :: x
    end subroutine
    subroutine c_bad(n) bind(c) ! expected-error {{Variable 'n' at (1) cannot have both the OPTIONAL and the VALUE attribute because procedure 'c_bad' is BIND(C)}}
      import :: c_int
      integer(c_int), value, optional :: n
    end subroutine
  end interface
contains
  subroutine fortran_side(n)
    integer, value, optional :: n
    if (present(n)) print *, n
  end subroutine
end module dbov
