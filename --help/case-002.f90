! A small numerical library: kinds, generics over REAL kinds, optional and
! keyword arguments, elemental and pure procedures, array-valued functions.
module numkinds
  implicit none
  integer, parameter :: sp = kind(1.0), dp = selected_real_kind(15, 300)
  real(dp), parameter :: pi = 3.14159265358979323846_dp
end module numkinds

module numlib
  use numkinds
  implicit none
  private
  public :: norm2v, trapz, linspace, clamp, poly_eval, dp, sp, pi, stats_t, summarize

  interface norm2v
    module procedure norm2v_sp, norm2v_dp
  end interface norm2v

  interface clamp
    module procedure clamp_i, clamp_r
  end interface

  type stats_t
    real(dp) :: mean = 0.0_dp, var = 0.0_dp
    integer :: n = 0
  end type stats_t

contains

  pure function norm2v_sp(x) result(r)
    real(sp), intent(in) :: x(:)
    real(sp) :: r
    r = sqrt(sum(x**2))
  end function norm2v_sp

  pure function norm2v_dp(x) result(r)
    real(dp), intent(in) :: x(:)
    real(dp) :: r
    r = sqrt(dot_product(x, x))
  end function norm2v_dp

  elemental integer function clamp_i(x, lo, hi)
    integer, intent(in) :: x, lo, hi
    clamp_i = max(lo, min(hi, x))
  end function clamp_i

  elemental real(dp) function clamp_r(x, lo, hi)
    real(dp), intent(in) :: x, lo, hi
    clamp_r = max(lo, min(hi, x))
  end function clamp_r

  function linspace(a, b, n) result(v)
    real(dp), intent(in) :: a, b
    integer, intent(in) :: n
    real(dp) :: v(n)
    integer :: i
    if (n == 1) then
      v(1) = a
      return
    end if
    v = (/ (a + (b - a) * real(i - 1, dp) / real(n - 1, dp), i = 1, n) /)
  end function linspace

  function trapz(y, x, dx) result(s)
    real(dp), intent(in) :: y(:)
    real(dp), intent(in), optional :: x(:)
    real(dp), intent(in), optional :: dx
    real(dp) :: s, h
    integer :: n
    n = size(y)
    if (n < 2) then
      s = 0.0_dp
      return
    end if
    if (present(x)) then
      s = 0.5_dp * sum((x(2:n) - x(1:n-1)) * (y(2:n) + y(1:n-1)))
    else
      h = 1.0_dp
      if (present(dx)) h = dx
      s = h * (sum(y) - 0.5_dp * (y(1) + y(n)))
    end if
  end function trapz

  pure real(dp) function poly_eval(c, x)
    real(dp), intent(in) :: c(0:), x
    integer :: k
    poly_eval = 0.0_dp
    do k = ubound(c, 1), 0, -1
      poly_eval = poly_eval * x + c(k)
    end do
  end function poly_eval

  subroutine summarize(x, st, mask)
    real(dp), intent(in) :: x(:)
    type(stats_t), intent(out) :: st
    logical, intent(in), optional :: mask(:)
    real(dp), allocatable :: w(:)
    if (present(mask)) then
      allocate(w(count(mask)))
      w = pack(x, mask)
    else
      allocate(w(size(x)))
      w = x
    end if
    st%n = size(w)
    if (st%n > 0) then
      st%mean = sum(w) / st%n
      st%var = sum((w - st%mean)**2) / max(1, st%n - 1)
    end if
    deallocate(w)
  end subroutine summarize
end module numlib

program test_numlib
  use numlib
  implicit none
  real(dp) :: xs(101), ys(101), c(0:3)
  real(sp) :: v(3)
  type(stats_t) :: st
  integer :: k(5)
  xs = linspace(0.0_dp, pi, size(xs))
  ys = sin(xs)
  print '(a, f12.8)', 'trapz (x)  = ', trapz(ys, x=xs)
  print '(a, f12.8)', 'trapz (dx) = ', trapz(ys, dx=xs(2) - xs(1))
  v = (/ 3.0, 4.0, 12.0 /)
  print *, norm2v(v), norm2v(real(v, dp))
  k = clamp((/ -3, 0, 5, 9, 12 /), 0, 10)
  print '(5i4)', k
  print *, clamp(2.5_dp, lo=0.0_dp, hi=1.0_dp)
  c = (/ 1.0_dp, -2.0_dp, 0.0_dp, 1.0_dp /)
  print *, poly_eval(c)
  call summarize(ys, st, mask=ys > 0.5_dp)
  print '(i5, 2es14.6)', st%n, st%mean, st%var
  call summarize(x=ys, st=st)
  print *, st
end program test_numlib
! zor-env: ZOR_DUMP=
