! A procedure defined twice in one file with the same characteristics: the
! second definition is compared with the first and nothing is reported.
subroutine s(a, b, c, *)
  integer, intent(in) :: a
  real, pointer :: b(:)
  real, optional :: c
end subroutine s

pure function f(x, y)
  real, intent(in) :: x, y(3)
  real :: f
  f = x
end function f

subroutine s(a, b, c, *)
  integer, intent(in) :: a
  real, pointer :: b(:)
  real, optional :: c
end subroutine s

pure function f(x, y)
  real, intent(in) :: x, y(3)
  real :: f
  f = x
end function f
