! A MODULE PROCEDURE statement that fails after its first name leaves no
! specific in the operator's list: the symbol the statement made is freed
! with the rest of the statement, and the interface check of a later USE
! must not reach it.
module m
  interface operator(+)
    module procedure a`d ! expected-error {{Syntax error in MODULE PROCEDURE statement at (1)}}
  end interface
program p ! expected-error {{Unexpected PROGRAM statement in MODULE at (1)}}
  use, intrinsic :: ieee_arithmetic
end module m
