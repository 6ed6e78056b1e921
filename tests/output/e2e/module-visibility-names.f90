! An intrinsic function that only a declared bound of a module names is not
! a visible name of the module; a module entity that has the name of the
! PROGRAM that USEs it redefines the current program unit.
module bounds
  implicit none
  integer, parameter :: n = 3
  real :: buf(max(n, 2))
end module bounds

module names_the_program
  implicit none
  integer :: clash
end module names_the_program

program clash
  use bounds
  use names_the_program  ! expected-error {{Module 'names_the_program' at (1) redefines the current program unit 'clash'}}
  implicit none
  integer :: max
  max = size(buf)
end program clash
! zor-exit: 2
! zor-count: 0 1
