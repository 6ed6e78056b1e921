! Named constants whose values are references that no folder evaluates:
! a reference left as a call of a run-time routine is no constant, so
! each of them is an error, even inside arithmetic or when its arguments
! are all constant.
module m
  real(8), parameter :: g = gamma(2.0d0) ! expected-error {{Expression at (1) is not an initialization expression}}
  real, parameter :: h = erf(1.0) + 1.0 ! expected-error {{Expression at (1) is not an initialization expression}}
  real(8), parameter :: b = besjn(2_8, 1.0d0) ! expected-error {{Expression at (1) is not an initialization expression}}
  logical, parameter :: q = is_iostat_end(-1_8) ! expected-error {{Expression at (1) is not an initialization expression}}
  logical, parameter :: r = isnan(1.0d0) ! expected-error {{Expression at (1) is not an initialization expression}}
end module m
