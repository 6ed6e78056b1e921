! Errors of type declaration statements.
program decl_errors
  integer, pointer x           ! expected-error {{Syntax error in data declaration at (1)}}
  real, save, save :: y        ! expected-error {{Duplicate SAVE attribute at (1)}}
  complex*7 z                  ! expected-error {{Old-style kind 7 not supported for type COMPLEX at (1)}}
  integer :: p => null()       ! expected-error {{Initialization at (1) isn't for a pointer variable}}
  integer, pointer :: q = 5    ! expected-error {{Pointer initialization at (1) requires '=>', not '='}}
  integer, parameter :: n      ! expected-error {{PARAMETER at (1) is missing an initializer}}
  real, private :: w           ! expected-error {{PRIVATE attribute not allowed at (1)}}
  integer, dimension :: d      ! expected-error {{Missing dimension specification at (1)}}
  real(kind=3) :: r            ! expected-error {{Kind 3 not supported for type REAL at (1)}}
end program decl_errors
