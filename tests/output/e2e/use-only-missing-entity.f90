! An ONLY list naming an entity the module lacks: the unit stops at the
! error while the statement's rename list is still held, and the run frees
! it with the rest.
program p
  use, intrinsic :: iso_c_binding, only: t ! expected-error {{Symbol 't' referenced at (1) not found in module 'iso_c_binding'}}
end program p
