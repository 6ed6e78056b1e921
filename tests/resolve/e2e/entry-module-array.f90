! zor-args: -v
! Module functions whose ENTRY points are arrays or POINTERs declared
! before the ENTRY statements: the entries keep the declared shape, so the
! results agree, and the branch table allocates each array result.
module shapes
  implicit none
contains
  function p(n) result(q)
    integer :: n
    integer :: q(3), pe(3)
    q = n
    return
    entry pe(n)
    pe = -n
  end function p
  function r(n)
    integer :: n
    real, pointer :: r(:), re(:)
    allocate (r(n))
    return
    entry re(n)
    allocate (re(n + 1))
  end function r
end module shapes
