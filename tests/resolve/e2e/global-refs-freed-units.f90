! Each unit's code is freed once the unit is done; the actual lists of its
! external references stay for the checks at the end of the file, with the
! temporaries that the scalarizer put into them (array expressions passed
! to external procedures), from external procedures and from module
! procedures alike.
subroutine one(a, b)
  real :: a(3), b(3)
  call ext(a + b)
  call ext2(sum(a * b), a * 2.0)
end subroutine one

module m
contains
  subroutine inner(c)
    real :: c(:)
    call ext3(c + 1.0)
  end subroutine inner
end module m

subroutine two
  real :: c(3)
  c = 1.0
  call one(c, c)
  call ext2(1, c)  ! expected-warning 155 {{Inconsistent types (INTEGER(4)/REAL(4)) in actual argument lists at (1) and (2)}}
  call ext3(c * c)
end subroutine two

subroutine ext(x)  ! expected-warning 155 {{Inconsistent types (INTEGER(4)/REAL(4)) in actual argument lists at (1) and (2)}}
  integer :: x(3)
end subroutine ext

! expected-warning@+2 156 {{Inconsistent pointer usage between (1) and (2)}}
! expected-warning@+1 156 {{Inconsistent pointer usage between (1) and (2)}}
subroutine ext3(y)
  real, pointer :: y(:)
end subroutine ext3

! The operands of an operation and the arguments of a function reference
! passed to an external procedure are freed with the code; the reference
! to an external function among them is still checked.
subroutine three(x, n)
  real :: x
  integer :: n
  call ext4(x + 1.0, abs(n) * 2, max(x, 2.0), ext5(n + 1))
end subroutine three

subroutine ext4(a, b, c, d)  ! expected-warning 155 {{Inconsistent types (INTEGER(4)/REAL(4)) in actual argument lists at (1) and (2)}}
  integer :: a
  real :: b
  real :: c, d
end subroutine ext4

real function ext5(k)  ! expected-warning 155 {{Inconsistent types (REAL(4)/INTEGER(4)) in actual argument lists at (1) and (2)}}
  real :: k
  ext5 = k
end function ext5
! zor-exit: 1
! zor-count: 6 0
