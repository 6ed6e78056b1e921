! A small dense linear-algebra module and a driver: LU factorisation with
! partial pivoting, a solve, norms and a residual check.
module linalg
  implicit none
  private
  public :: dp, lu_factor, lu_solve, norm2v, matvec, identity

  integer, parameter :: dp = selected_real_kind(15, 307)

contains

  subroutine lu_factor(a, piv, info)
    real(dp), intent(inout) :: a(:,:)
    integer, intent(out) :: piv(:)
    integer, intent(out) :: info
    integer :: n, k, p, j
    real(dp) :: t

    n = size(a, 1)
    info = 0
    do k = 1, n
      p = k - 1 + maxloc(abs(a(k:n, k)), dim=1)
      piv(k) = p
      if (a(p, k) == 0.0_dp) then
        info = k
        return
      end if
      if (p /= k) then
        do j = 1, n
          t = a(k, j)
          a(k, j) = a(p, j)
          a(p, j) = t
        end do
      end if
      a(k+1:n, k) = a(k+1:n, k) / a(k, k)
      do j = k + 1, n
        a(k+1:n, j) = a(k+1:n, j) - a(k+1:n, k) * a(k, j)
      end do
    end do
  end subroutine lu_factor

  subroutine lu_solve(a, piv, b)
    real(dp), intent(in) :: a(:,:)
    integer, intent(in) :: piv(:)
    real(dp), intent(inout) :: b(:)
    integer :: n, i
    real(dp) :: t

    n = size(a, 1)
    do i = 1, n
      if (piv(i) /= i) then
        t = b(i)
        b(i) = b(piv(i))
        b(piv(i)) = t
      end if
    end do
    do i = 2, n
      b(i) = b(i) - dot_product(a(i, 1:i-1), b(1:i-1))
    end do
    do i = n, 1, -1
      b(i) = (b(i) - dot_product(a(i, i+1:n), b(i+1:n))) / a(i, i)
    end do
  end subroutine lu_solve

  pure function norm2v(x) result(r)
    real(dp), intent(in) :: x(:)
    real(dp) :: r
    r = sqrt(sum(x**2))
  end function norm2v

  function matvec(a, x) result(y)
    real(dp), intent(in) :: a(:,:), x(:)
    real(dp) :: y(size(a, 1))
    y = matmul(a, x)
  end function matvec

  function identity(n) result(e)
    integer, intent(in) :: n
    real(dp) :: e(n, n)
    integer :: i
    e = 0.0_dp
    do i = 1, n
      e(i, i) = 1.0_dp
    end do
  end function identity

end module linalg

program solve
  use linalg
  implicit none
  integer, parameter :: n = 4
  real(dp) :: a(n, n), lu(n, n), b(n), x(n), r(n)
  integer :: piv(n), info, i, j

  do j = 1, n
    do i = 1, n
      a(i, j) = 1.0_dp / real(i + j - 1, dp)
    end do
  end do
  a = a + 4.0_dp * identity(n)
  b = [(real(i, dp), i = 1, n)]
  lu = a
  call lu_factor(lu, piv, info)
  if (info /= 0) then
    write (*, '(a, i0)') 'singular at column ', info
    stop 1
  end if
  x = b
  call lu_solve(lu, piv, x)
  r = matvec(a, x) - b
  write (*, '(a, es12.4)') 'residual norm: ', norm2v(r)
  write (*, '(4f10.5)') x
end program solve
! zor-env: ZOR_DUMP=
