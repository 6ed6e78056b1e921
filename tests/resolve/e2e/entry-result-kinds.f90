! The results of a function and its ENTRY points: results that agree
! (same type, rank and extents, both POINTER or neither) may be arrays,
! pointers or CHARACTER; results that differ must each be a scalar of a
! default INTEGER, LOGICAL, REAL or DOUBLE PRECISION kind.
integer function mixed(x)
  integer :: x
  real :: as_real
  double precision :: as_double
  logical :: as_logical
  complex :: as_complex
  mixed = x
  return
  entry as_real(x)
  as_real = x
  return
  entry as_double(x)
  as_double = x
  return
  entry as_logical(x)
  as_logical = x > 0
  return
  entry as_complex(x)
  as_complex = x
end function mixed

function same_arrays(n)
  integer :: n
  real :: same_arrays(3), other(3)
  same_arrays = n
  return
  entry other(n)
  other = -n
end function same_arrays

function same_pointers(n)
  integer :: n
  integer, pointer :: same_pointers(:), other_pointer(:)
  allocate (same_pointers(n))
  return
  entry other_pointer(n)
  allocate (other_pointer(n + 1))
end function same_pointers

function same_strings(n)
  integer :: n
  character(len=5) :: same_strings, other_string
  same_strings = 'a'
  return
  entry other_string(n)
  other_string = 'b'
end function same_strings
