! An INTENT(OUT) dummy that is only read gives warning 158; one assigned,
! read into, allocated, or passed to a procedure counts as set.
module m
contains
  subroutine only_read(a, b, c, d, e)
    integer, intent(out) :: a     ! expected-warning@-1 158 {{INTENT(OUT) variable 'a' at (1) is never set}}
    integer, intent(out) :: b
    integer, intent(out) :: c
    real, allocatable, intent(out) :: d(:)
    integer, intent(out) :: e
    print *, a
    b = 1
    read (*, *) c
    allocate (d(3))
    call other(e)
  end subroutine only_read
end module m
