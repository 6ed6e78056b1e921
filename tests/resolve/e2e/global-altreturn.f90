! An alternate return where the first definition has a dummy; the
! comparison stops at the first difference (the ranks of b differ too).
subroutine u(a, b, *)
  integer :: a
  integer :: b(2)
end subroutine u

subroutine u(a, *, b) ! expected-error@-5 {{Inconsistent alternate return in format arguments at (1) and (2)}}
  integer :: a
  integer :: b
end subroutine u
