! zor-no-file: unf.mod
! References that no folder evaluates cannot give a named constant: each
! is an error, and the module with them is not written.
module unf
  use ieee_arithmetic
  real, parameter :: a = besj0(1.0) ! expected-error {{Expression at (1) is not an initialization expression}}
  complex, parameter :: b = log((1.0,2.0)) ! expected-error {{Expression at (1) is not an initialization expression}}
  real, parameter :: c = dtime() ! expected-error {{Expression at (1) is not an initialization expression}}
  real, parameter :: d = rand() ! expected-error {{Expression at (1) is not an initialization expression}}
  integer, parameter :: e = loc(1) ! expected-error {{Expression at (1) is not an initialization expression}}
  character(*), parameter :: f = repeat('a', 2**24 + 1) ! expected-error {{Expression at (1) is not an initialization expression}}
  logical, parameter :: g = ieee_is_nan(1.0) ! expected-error {{Expression at (1) is not an initialization expression}}
  logical, parameter :: h = ieee_support_nan(1) ! expected-error {{'x' argument of 'ieee_support_nan' intrinsic at (1) must be REAL}}
  integer, parameter :: i = ieee_selected_real_kind(1.5) ! expected-error {{'p' argument of 'ieee_selected_real_kind' intrinsic at (1) must be INTEGER}}
end module unf
