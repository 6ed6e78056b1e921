! Internal procedures with host association, interface blocks for external
! procedures, procedure arguments, OPTIONAL and keyword arguments, SAVE,
! alternate RETURN points and a function returning an array.
module funcs
  implicit none
  real :: alpha = 1.0
  integer :: ncalls = 0
contains
  real function shifted(x)
    real, intent(in) :: x
    ncalls = ncalls + 1
    shifted = exp(-alpha * x)
  end function shifted

  real function square(x)
    real, intent(in) :: x
    square = x * x
  end function square
end module funcs

program integrate
  use funcs
  implicit none
  interface
    real function quad(f, a, b, n)
      interface
        real function f(x)
          real, intent(in) :: x
        end function f
      end interface
      real, intent(in) :: a, b
      integer, intent(in), optional :: n
    end function quad
    subroutine tabulate(f, xs, ys)
      real, external :: f
      real, intent(in) :: xs(:)
      real, intent(out) :: ys(size(xs))
    end subroutine tabulate
  end interface
  real :: r1, r2
  real :: grid(5), vals(5)
  integer :: i
  alpha = 2.0
  r1 = quad(shifted, 0.0, 1.0)
  r2 = quad(f=shifted, b=2.0, a=0.0, n=200)
  print *, r1, r2, ncalls
  grid = (/ (0.25 * i, i = 0, 4) /)
  call tabulate(square, grid, vals)
  print '(5f8.4)', vals
  print '(5f8.4)', moments(vals, 3)
  call bump(5)
  call bump()
  call check(-1, *10, *20)
  print *, 'positive'
  goto 30
10 print *, 'negative'
  goto 30
20 print *, 'zero'
30 continue
  print *, scaled_sum(grid)
contains
  real function scaled_sum(v)
    real, intent(in) :: v(:)
    scaled_sum = alpha * sum(v) + r1
  end function scaled_sum

  function moments(v, k) result(m)
    real, intent(in) :: v(:)
    integer, intent(in) :: k
    real :: m(k)
    integer :: j
    do j = 1, k
      m(j) = sum(v**j) / size(v)
    end do
  end function moments

  subroutine bump(step)
    integer, intent(in), optional :: step
    integer, save :: total = 0
    if (present(step)) then
      total = total + step
    else
      total = total + 1
    end if
    print *, 'total', total
  end subroutine bump
end program integrate

real function quad(f, a, b, n)
  implicit none
  interface
    real function f(x)
      real, intent(in) :: x
    end function f
  end interface
  real, intent(in) :: a, b
  integer, intent(in), optional :: n
  integer :: m, i
  real :: h
  m = 100
  if (present(n)) m = n
  h = (b - a) / m
  quad = 0.5 * (f(a) + f(b))
  do i = 1, m - 1
    quad = quad + f(a + i * h)
  end do
  quad = quad * h
end function quad

subroutine tabulate(f, xs, ys)
  implicit none
  real, external :: f
  real, intent(in) :: xs(:)
  real, intent(out) :: ys(size(xs))
  integer :: i
  do i = 1, size(xs)
    ys(i) = f(xs(i))
  end do
end subroutine tabulate

subroutine check(k, *, *)
  integer, intent(in) :: k
  if (k < 0) return 1
  if (k == 0) return 2
end subroutine check
! zor-env: ZOR_DUMP=
