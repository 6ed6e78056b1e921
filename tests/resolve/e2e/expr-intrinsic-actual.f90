! An intrinsic function may be passed as an actual argument only under a
! specific name that has a library form; a generic-only name cannot.
program expr_intrinsic_actual
  intrinsic sin, dsqrt, abs, len, max
  real :: r
  real(8) :: d
  r = apply(sin) + apply(abs)
  d = dapply(dsqrt)
  call show(len)
  call show(max)           ! expected-error {{Intrinsic procedure 'max' at (1) cannot be used as an actual argument}}
contains
  real function apply(f)
    real, external :: f
    apply = f(0.5)
  end function apply
  real(8) function dapply(f)
    real(8), external :: f
    dapply = f(2.0d0)
  end function dapply
end program expr_intrinsic_actual
