! More association rules against explicit interfaces: alternate returns,
! pointers, ranks, shapes, allocatables, lengths, procedures and intents.
module m_rules
  implicit none
contains
  subroutine alt(x, *)
    real, intent(in) :: x
  end subroutine
  subroutine noalt(x)
    real, intent(in) :: x
  end subroutine
  subroutine ptr(p)
    real, pointer :: p
  end subroutine
  subroutine scal(x)
    real, intent(in) :: x
  end subroutine
  subroutine shp(a)
    real, intent(in) :: a(:, :)
  end subroutine
  subroutine shp1(a)
    real, intent(in) :: a(:)
  end subroutine
  subroutine alc(a)
    real, allocatable, intent(inout) :: a(:)
  end subroutine
  subroutine ch(c)
    character(len=4), intent(in) :: c(:)
  end subroutine
  subroutine sub_dummy(s)
    interface
      subroutine s()
      end subroutine
    end interface
  end subroutine
  subroutine pure_dummy(f)
    interface
      pure real function f(x)
        real, intent(in) :: x
      end function
    end interface
  end subroutine
  subroutine out(i)
    integer, intent(inout) :: i
  end subroutine
  real function impure_f(x)
    real, intent(in) :: x
    impure_f = x
  end function
  subroutine nothing()
  end subroutine
end module

subroutine calls(inp, sz)
  use m_rules
  implicit none
  integer, intent(in) :: inp
  real :: sz(*)
  real :: x, v(3), m(2, 2)
  real, pointer :: p
  character(len=2) :: c2(3)
  call alt(1.0)
  call alt(1.0, 2.0)  ! expected-error {{Missing alternate return spec in subroutine call at (1)}}
  call noalt(*10)  ! expected-error {{Unexpected alternate return spec in subroutine call at (1)}}
  call noalt(1.0, *10)  ! expected-error {{More actual than formal arguments in procedure call at (1)}}
  call ptr(x)  ! expected-error {{Actual argument for 'p' must be a pointer at (1)}}
  call ptr(p)
  call scal(v)  ! expected-error {{Cannot pass array to scalar parameter 'x' at (1)}}
  call shp(v)  ! expected-error {{Rank mismatch for assumed-shape array in parameter 'a' at (1)}}
  call shp1(sz)  ! expected-error {{Passing assumed-size array to assumed-shape array at (1)}}
  call alc(v)  ! expected-error {{Passing non-ALLOCATABLE array to ALLOCATABLE dummy at (1)}}
  call ch(c2)  ! expected-error {{Character length of dummy argument at (1) must agree with assumed shape array}}
  call sub_dummy(impure_f)  ! expected-error {{Actual procedure at (1) is a FUNCTION where dummy procedure is a SUBROUTINE}}
  call pure_dummy(impure_f)  ! expected-error {{Dummy procedure 'f' at (1) must be PURE}}
  call pure_dummy(nothing)  ! expected-error {{Actual procedure at (1) is a SUBROUTINE where dummy procedure is a FUNCTION}}
  call out(inp)  ! expected-error {{Procedure argument at (1) is INTENT(IN) while interface specifies INTENT(INOUT)}}
  call scal(m(1, 1))
10 continue
end subroutine
! zor-count: 0 13
