! A FUNCTION prefix type is given to the result once the specification
! statements that may define it have been read.
integer function g(x)
  real :: x
  real :: g                    ! expected-error {{Symbol 'g' at (1) already has basic type of INTEGER}}
end function g
