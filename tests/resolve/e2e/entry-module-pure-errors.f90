! The entry's own name is definable in its PURE holder, other module
! entities still are not.
module pure_entries_errors
  implicit none
  integer :: total
contains
  pure function single(n)
    integer, intent(in) :: n
    integer :: single, double
    single = n
    return
  entry double(n)
    double = 2 * n
    total = n  ! expected-error {{Host-associated variable 'total' is used in a defining context in a PURE procedure at (1)}}
  end function single
end module pure_entries_errors
