! A call through an explicit interface with an omitted optional argument and
! keywords is compared in the order of the dummies: nothing to report.
subroutine f(a, b, c)
  integer :: a, b
  integer, optional :: c
end subroutine f

subroutine one
  interface
    subroutine f(a, b, c)
      integer :: a, b
      integer, optional :: c
    end subroutine f
  end interface
  call f(b=2, a=1)
  call f(1, 2, 3)
end subroutine one
! zor-count: 0 0
