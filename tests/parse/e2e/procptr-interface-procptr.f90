! PROCEDURE ( name ) may name a procedure pointer (or a dummy procedure):
! the new entity takes its interface, and the pointer named stays a
! variable.
module procptr_chain
  implicit none
  abstract interface
    real function fn(x)
      real, intent(in) :: x
    end function fn
    subroutine sb(x)
      real, intent(in) :: x
    end subroutine sb
  end interface
  procedure(fn), pointer :: p1 => null()
  procedure(p1), pointer :: p2 => null()
  procedure(p2), pointer :: p3 => null()
contains
  subroutine s(d, q)
    procedure(sb) :: d
    procedure(sb), pointer :: q
    procedure(d), pointer :: r
    procedure(q), pointer :: w
    procedure(p1), pointer :: local
    r => d
    w => q
    call r(1.0)
    call w(2.0)
    local => p1
    p2 => p1
    p3 => p2
    print *, local(1.0), p2(2.0), p3(3.0)
  end subroutine s
end module procptr_chain
