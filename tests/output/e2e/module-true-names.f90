! A module entity met again through other modules is the same entity,
! whatever local name it is visible under: the derived type of base reaches
! the program renamed, directly and through two other modules, without any
! ambiguity, and its objects are assigned to each other.
module base
  type t
    integer :: k
  end type t
  type(t) :: origin
end module base

module left
  use base
  type(t) :: l
end module left

module right
  use base, only: t, origin
  type(t) :: r
end module right

program diamond
  use base, only: tt => t
  use left
  use right
  type(tt) :: a
  type(t) :: b
  a = l
  b = r
  a = b
  origin = a
  print *, a%k, b%k, origin%k
end program diamond
