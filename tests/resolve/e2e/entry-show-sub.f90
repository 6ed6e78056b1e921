! zor-args: -v
! Procedures with ENTRY statements after the rewriting.  The subroutine's
! master takes the entry number, an INTEGER result, a length, then the
! union of the dummies of every entry point; each thin procedure passes its
! own entry number, its own dummies and empty arguments for the others.
! The second procedure gets the next master number; the length of its
! CHARACTER dummy and the bound of its array dummy refer, in each thin
! procedure, to that procedure's own copy of the other dummy, and the
! array dummy keeps its shape.
subroutine s(a, b)
  real :: a, b
  real :: c
  a = b
  return
  entry s1(c, a)
  c = a
  return
  entry s2(b)
  b = 0
end subroutine s

function f(n, str, w)
  integer :: n
  character(len=n) :: str
  real :: w(2 * n)
  integer :: f, g
  f = len(str)
  return
  entry g(w, str, n)
  g = n
end function f
