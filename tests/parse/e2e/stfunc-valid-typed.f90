! Statement functions typed beforehand, or implicitly, stay statement functions.
function outer(v)
  real :: v, outer
  real :: sq
  integer :: twice, k
  sq(x) = x * x
  twice(k) = 2 * k
  cube(y) = y * sq(y)
  outer = sq(v) + real(twice(3)) + cube(v)
end function
