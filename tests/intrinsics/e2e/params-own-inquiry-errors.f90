! Only the declared properties of a named constant are known in its own
! initializer, not its value.
program ownerr
  integer, parameter :: r = r + 1 ! expected-error {{PARAMETER value is used before being defined at (1)}}
  integer, parameter :: v(2) = [1, v(1)] ! expected-error {{PARAMETER value is used before being defined at (1)}}
  integer, parameter :: q = size(q) ! expected-error {{'array' argument of 'size' intrinsic at (1) must be an array}}
  character(len=*), parameter :: s = repeat('x', len(s)) ! expected-error {{Expression at (1) is not an initialization expression}}
end program ownerr
