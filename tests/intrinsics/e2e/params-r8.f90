! zor-args: -r8
! With default REAL of kind 8, the generic elemental functions still take
! REAL(4) and COMPLEX(4) arguments (through hidden specifics); their type
! comparison still rejects an INTEGER.
program r8
  real(4), parameter :: a = sqrt(2.0_4), b = cos(1.0_4), c = exp(0.5_4), d = log(2.0_4)
  real(4), parameter :: e = tan(1.0_4), f = aimag((1.0_4, 2.0_4)), g = sign(1.0_4, -2.0_4)
  complex(4), parameter :: h = sqrt((1.0_4, 1.0_4)), i = sin((1.0_4, 0.0_4))
  real, parameter :: j = sqrt(2.0), k = dim(3.0_4, 1.0_4)
  real, parameter :: m = sqrt(4) ! expected-error {{Type of argument 'x' in call to 'sqrt' at (1) should be REAL(8), not INTEGER(4)}}
end program r8
