! Valid FORTRAN 77 style references through an interface block: array
! elements and whole arrays for assumed-size dummies, keywords in a
! recursive call, dummy procedures passed on, substrings and expressions
! for CHARACTER(*) dummies.
subroutine daxpy(n, da, dx, incx, dy, incy)
  integer n, incx, incy
  double precision da, dx(*), dy(*)
  integer i
  do i = 1, n
    dy(i) = dy(i) + da*dx(i)
  end do
end subroutine

module solver
  implicit none
  interface
    subroutine daxpy(n, da, dx, incx, dy, incy)
      integer n, incx, incy
      double precision da, dx(*), dy(*)
    end subroutine
  end interface
contains
  recursive function fact(n) result(r)
    integer, intent(in) :: n
    integer :: r
    if (n <= 1) then
      r = 1
    else
      r = n * fact(n=n - 1)
    end if
  end function
  subroutine run(a, b, m)
    integer, intent(in) :: m
    double precision, intent(inout) :: a(m, m), b(m)
    call daxpy(m, 2.0d0, a(1, 1), 1, b, 1)
    call daxpy(m, 2.0d0, a(:, 2), 1, b, 1)
    call daxpy(m*m, 1.0d0, a, 1, a, 1)
  end subroutine
  subroutine pass_on(f, x)
    real, external :: f
    real, intent(inout) :: x
    call apply(f, x)
  end subroutine
  subroutine apply(g, x)
    real, external :: g
    real, intent(inout) :: x
    x = g(x)
  end subroutine
  subroutine text(s, n)
    character(len=*), intent(in) :: s
    integer, intent(out) :: n
    n = len_trim(s)
  end subroutine
end module

program main
  use solver
  implicit none
  double precision :: a(3, 3), b(3)
  integer :: n
  character(len=20) :: line
  a = 1; b = 0
  call run(a, b, 3)
  print *, fact(5)
  line = 'hello'
  call text(line(1:5), n)
  call text(trim(line) // '!', n)
end program
! zor-count: 0 0
