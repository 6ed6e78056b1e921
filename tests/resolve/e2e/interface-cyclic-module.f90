! A module file describing a derived type that holds itself without
! POINTER (no source can declare one) is refused when it is read.
program p
  use cyc_loop
  implicit none
  type(node) :: x
  x%v = 1
end program p
! zor-files: interface-cyclic/cyc_loop.mod
! zor-args: -I interface-cyclic
! expected-fatal@none {{Reading module cyc_loop at line 8 column 2: Derived type contains itself}}
! zor-exit: 1
