! An array default initialization must have its component's shape.
module component_init_shape
  type fine
    real :: c(3) = (/ 1.0, 2.0, 3.0 /)
    integer :: k(2, 2) = reshape((/ 1, 2, 3, 4 /), (/ 2, 2 /))
    integer :: z(0:3) = 0
    real, pointer :: p(:) => null()
  end type fine
  type short
    real :: c(3) = (/ 1.0, 2.0 /)   ! expected-error {{Default initialization of component 'c' at (1) has 2 elements for 3}}
  end type short
end module component_init_shape
