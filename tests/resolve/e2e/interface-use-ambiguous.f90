! Specifics from two modules meet in one generic when both are used: the
! interfaces of the using scope are checked after each module is read.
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

program p
  use ma  ! expected-error {{Ambiguous interfaces 'fa' and 'fb' in generic interface 'gen' at (1)}}
  use mb
end program p
! zor-count: 0 1
