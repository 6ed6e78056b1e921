! A folded value that overflows its kind is reported once, at the
! reference; the declaration is not also unclassifiable.
program overflow
  integer, parameter :: h = ceiling(3.0e9) ! expected-error {{Result of CEILING overflows its kind at (1)}}
  integer, parameter :: i = int(-2.5e9) ! expected-error {{Result of INT overflows its kind at (1)}}
  integer, parameter :: j = nint(2.5e9) ! expected-error {{Result of NINT overflows its kind at (1)}}
  integer(8), parameter :: k = ceiling(3.0e9, 8)
end program overflow
