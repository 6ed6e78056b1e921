! Literal constants: the messages of malformed literals.
program literals
  real :: x
  x = 1.5d0_8  ! expected-error {{Real number at (1) has a 'd' exponent and an explicit kind}}
  x = 1e  ! expected-error {{Missing exponent in real number at (1)}}
  i = b'102'  ! expected-error {{Illegal character in binary constant at (1).}}
  i = z'12g'  ! expected-error {{Illegal character in hexadecimal constant at (1).}}
  i = 7_3  ! expected-error {{Integer kind 3 at (1) not available}}
  x = 2.5_3  ! expected-error {{Invalid real kind 3 at (1)}}
  x = (1.0, )  ! expected-error {{Syntax error in COMPLEX constant at (1)}}
  i = 99999999habc  ! expected-error {{Hollerith constant at (1) is longer than the rest of the statement}}
  c = 'abc  ! expected-error {{Unterminated character constant beginning at (1)}}
end program literals
