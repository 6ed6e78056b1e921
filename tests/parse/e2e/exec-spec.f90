! Messages of DATA, COMMON, EQUIVALENCE, NAMELIST and ENUMERATOR.
program exec_spec
  integer :: a, b, c, d, i, k(3)
  real :: x, y
  integer, parameter :: np = 2
  real :: t = 1.0
  equivalence (a)                ! expected-error {{EQUIVALENCE list at (1) requires at least two names}}
  equivalence (k(i), b)          ! expected-error {{Expression in EQUIVALENCE reference at (1) must be constant}}
  equivalence (k(1:2), b)        ! expected-error {{Array reference in EQUIVALENCE at (1) cannot be an array section}}
  common /blk/ a, b, a           ! expected-error {{Symbol 'a' at (1) is already in a COMMON block}}
  common /blk a                  ! expected-error {{Syntax error in common block name at (1)}}
  data x / -1*2.0 /              ! expected-error {{Negative repeat count at (1) is illegal}}
  data y / c /                   ! expected-error {{Symbol 'c' must be a PARAMETER in DATA statement at (1)}}
  data t / 2.0 /                 ! expected-error {{Variable 't' at (1) already has an initialization}}
  data (k(x), x = 1, 3) / 3*0 /  ! expected-error {{Iterator variable 'x' at (1) must be of type INTEGER}}
end program exec_spec
