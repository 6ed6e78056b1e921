! Specifics from two modules meet in one generic when both are used: the
! interfaces of the using scope are checked after each module is read, and
! the fault is reported once, not again after the next module.
module ma
  implicit none
  interface gen
    module procedure fa
  end interface
contains
  subroutine fa(x)
    real, intent(in) :: x
  end subroutine
end module ma

module mb
  implicit none
  interface gen
    module procedure fb
  end interface
contains
  subroutine fb(y)
    real, intent(in) :: y
  end subroutine
end module mb

module mc
  implicit none
  integer :: k
end module mc

program p
  use ma  ! expected-error {{Ambiguous interfaces 'fa' and 'fb' in generic interface 'gen' at (1)}}
  use mb
  use mc
end program p
! zor-count: 0 1
