! PROCEDURE declarations and procedure components.
module procs
  abstract interface
    subroutine iface(a, b)
      real :: a, b
    end subroutine iface
  end interface
  procedure(iface) x
  procedure(iface), pointer :: p1 => null(), p2
  procedure(iface), public, private :: y        ! expected-error {{Second ACCESS-specification at (1)}}
  procedure(iface), save, save :: w             ! expected-error {{Duplicate SAVE specification at (1)}}
  procedure(iface), intent(in), intent(out) :: v  ! expected-error {{Multiple INTENT specification at (1)}}
  procedure(iface) :: u, ! expected-error {{Syntax error in PROCEDURE declaration at (1)}}
  type :: holder
    procedure(iface), pointer, pass(b) :: good
    procedure(iface), pointer, nopass :: good2 => null()
    procedure(iface), pointer, pass(a), pass(b) :: bad1   ! expected-error {{Second PASS specification at (1)}}
    procedure(iface), pointer, pass(c) :: bad2            ! expected-error {{Argument 'c' in PASS at (1) not in procedure interface}}
    procedure(iface), nopass :: bad3                      ! expected-error {{POINTER attribute required in PROCEDURE component at (1)}}
    procedure(iface), pointer, pass(a), nopass :: bad4    ! expected-error {{PASS() and NOPASS conflict at (1)}}
    procedure(iface), pointer bad5                        ! expected-error {{Syntax error in PROCEDURE specification at (1)}}
  end type holder
end module procs
