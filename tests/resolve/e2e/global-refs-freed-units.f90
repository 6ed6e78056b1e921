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
! zor-exit: 1
! zor-count: 4 0
