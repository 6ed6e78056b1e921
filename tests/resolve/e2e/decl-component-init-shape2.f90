! The shape is compared extent by extent when the value's shape is known.
module component_init_shape2
  type grid
    integer :: k(2, 2) = reshape((/ 1, 2, 3, 4 /), (/ 4, 1 /))   ! expected-error {{Default initialization of component 'k' at (1) has a different shape on dimension 1 (4/2)}}
  end type grid
end module component_init_shape2
