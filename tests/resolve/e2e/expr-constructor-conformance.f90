! The operands of an elemental operation must conform also when one is a
! constructor, with or without an implied DO, and the other a variable.
subroutine ecc(n)
  integer, intent(in) :: n
  real :: v(4)
  integer :: i
  v = 1.0
  v = v + [(real(i), i = 1, 4)]
  v = [(real(i), i = 1, n)] + v
  v = v * [1.0, 2.0, 3.0, 4.0]
  v = v + [(real(i), i = 1, 3)] ! expected-error {{ADDITION operation at (1) has different shape on dimension 1 (4/3)}}
end subroutine ecc
