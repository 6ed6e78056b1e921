! zor-args: -v
! Dummies after an alternate return are still normalised: the deferred
! shape of the non-POINTER dummy a becomes assumed shape, p keeps its
! deferred shape, and b gets its flavor and implicit type.
subroutine alt(*, a, p, b)
  real :: a(:)
  real, pointer :: p(:)
  dimension b(2)
  return 1
end subroutine alt
