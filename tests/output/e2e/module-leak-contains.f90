! Formal scopes of module procedures read for USE belong to the using scope,
! also when that scope goes on to CONTAINS procedures of its own (a module,
! and a module procedure with an internal procedure).
module leaf
  implicit none
contains
  subroutine scale(x, f)
    real, intent(inout) :: x(:)
    real, intent(in) :: f
    x = f * x
  end subroutine scale
  function twice(x) result(res)
    real, intent(in) :: x(:)
    real :: res(size(x))
    res = 2.0 * x
  end function twice
end module leaf

module user
  use leaf, only: scale
  implicit none
contains
  subroutine run(y)
    use leaf, only: twice
    real, intent(inout) :: y(:)
    call scale(y, 0.5)
    call inner()
  contains
    subroutine inner()
      y = twice(y)
    end subroutine inner
  end subroutine run
end module user
