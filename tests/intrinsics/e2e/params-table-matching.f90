! References in named constants that name an intrinsic but fit none of
! its entries get the matcher's own messages; MIN and MAX take INTEGER,
! REAL or CHARACTER arguments, their specifics exactly their own kind.
program matching
  logical, parameter :: a = max(.true., .false.) ! expected-error {{'a1' argument of 'max' intrinsic at (1) cannot be LOGICAL(4)}}
  complex, parameter :: b = max((1.0,0.0), (2.0,0.0)) ! expected-error {{'a1' argument of 'max' intrinsic at (1) cannot be COMPLEX(4)}}
  integer, parameter :: c = mod(a=7, q=3) ! expected-error {{Can't find keyword named 'q' in call to 'mod' at (1)}}
  integer, parameter :: d = mod(7) ! expected-error {{Missing actual argument 'p' in call to 'mod' at (1)}}
  integer, parameter :: e = mod(7, 3, 2) ! expected-error {{Too many arguments in call to 'mod' at (1)}}
  real, parameter :: f = max0(1, 2.5) ! expected-error {{'a2' argument of 'max0' intrinsic at (1) must be INTEGER(4)}}
  integer, parameter :: g(2) = max([1, 2], [1.0, 2.0, 3.0]) ! expected-error {{Argument to ELEMENTAL intrinsic 'max' at (1) has different shape on dimension 1 (2/3)}}
  integer, parameter :: h = size([1, 2], 1_8) ! expected-error {{'dim' argument of 'size' intrinsic at (1) must be of kind 4}}
  integer, parameter :: i = mod(7, p=3, a=1) ! expected-error {{Argument 'a' appears twice in call to 'mod' at (1)}}
end program matching
