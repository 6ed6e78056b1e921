! Array-heavy code: constructors with nested implied DOs, RESHAPE with
! ORDER and PAD, SPREAD, CSHIFT/EOSHIFT, PACK/UNPACK, MERGE, MINLOC/MAXLOC
! with masks, WHERE/ELSEWHERE chains, internal array-valued and character
! functions, assumed-shape dummies with lower bounds, and vector subscripts.
program arrays
  implicit none
  integer, parameter :: n = 4
  real :: a(n, n), b(n, n), v(n), w(0:n-1)
  integer :: idx(3), m(2, 3), i, j, loc(2)
  logical :: mask(n, n)
  character(len=5) :: names(3)
  a = reshape((/ ((real(i * 10 + j), i = 1, n), j = 1, n) /), (/ n, n /))
  b = reshape((/ (1.0, i = 1, 6) /), shape(b), pad=(/ 0.0 /), order=(/ 2, 1 /))
  m = reshape((/ 1, 2, 3, 4, 5, 6 /), (/ 2, 3 /))
  v = sum(a, dim=1) / n
  w = v
  mask = a > 20.0 .and. a < 40.0
  where (mask)
    b = a
  elsewhere (a >= 40.0)
    b = -a
  elsewhere
    b = 0.0
  end where
  print '(4f8.1)', transpose(b)
  print *, count(mask), any(mask, dim=2), all(a > 0.0)
  loc = maxloc(a, mask=.not. mask)
  print *, loc, minloc(v), maxval(a, dim=2, mask=mask)
  print *, pack(a, mask), unpack(v, v > 20.0, 0.0)
  print *, cshift(v, 1), eoshift(v, -1, boundary=9.0), spread(v(1:2), 1, 3)
  idx = (/ 3, 1, 2 /)
  print *, v(idx), a(idx, 2), a(2, idx(1:2))
  print *, merge(v, -v, v > 25.0), matmul(a, v), dot_product(v, w)
  call show(w)
  call fill(a(2:3, :), 5.0)
  print *, a(2, :), centred(v)
  names = (/ 'one  ', 'two  ', 'three' /)
  print *, (trim(names(i)) // ',', i = 1, 3), label(m)
  print *, product(m, dim=1), size(m, 2), ubound(w), lbound(a, 1)
contains
  subroutine show(x)
    real, intent(in) :: x(0:)
    integer :: k
    do k = lbound(x, 1), ubound(x, 1)
      write (*, '(i2, f8.2)') k, x(k)
    end do
  end subroutine show
  subroutine fill(x, val)
    real, intent(inout) :: x(:, :)
    real, intent(in) :: val
    x = val
    x(:, 1) = x(:, 1) + 1.0
  end subroutine fill
  function centred(x) result(y)
    real, intent(in) :: x(:)
    real :: y(size(x))
    y = x - sum(x) / size(x)
  end function centred
  function label(k) result(s)
    integer, intent(in) :: k(:, :)
    character(len=8) :: s
    write (s, '(i0, "x", i0)') size(k, 1), size(k, 2)
  end function label
end program arrays
! zor-env: ZOR_DUMP=
