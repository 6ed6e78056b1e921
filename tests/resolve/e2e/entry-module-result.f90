! zor-args: -v
! A module function with RESULT variables and array results: the master
! allocates the result for every entry point, entry point 0 included,
! although the module procedure's own symbol becomes its wrapper (an ENTRY
! among the declarations enters before the first executable statement).
module shapes
  implicit none
contains
  function p(n) result(q)
    integer :: n
    entry pe(n) result(qe)
    integer :: q(3), qe(3)
    q(1) = n
    qe(2) = -n
  end function p
end module shapes
