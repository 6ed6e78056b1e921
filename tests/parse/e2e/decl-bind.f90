! BIND(C) labels of variables and procedures.
module binds
  integer, bind(c, name='shared') :: v1
  integer, bind(c, name='one') :: v2, v3     ! expected-error {{Multiple variables specified with BIND(C) name at (1)}}
  integer :: v4, v5
  bind(c) :: v4
  bind(c, name='  spaced  ') :: v5
  real, bind(c, name=7) :: v6                ! expected-error {{BIND name at (1) must be a scalar CHARACTER initialization expression}}
  real, bind(c, name='x' :: v7               ! expected-error {{Syntax error in BIND specification at (1)}}
  type :: t
    integer, bind(c) :: c1                   ! expected-error {{Syntax error in type declaration at (1)}}
    integer :: c2
  end type t
contains
  subroutine p() bind(c, name='p_label')
  end subroutine p
  subroutine q() bind(c, name='')
  end subroutine q
end module binds
