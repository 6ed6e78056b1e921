! A second definition with more dummies than the first.
subroutine t(a)
  integer :: a
end subroutine t

subroutine t(a, b) ! expected-error {{Extra formal argument for 't' at (1)}}
  integer :: a, b
end subroutine t
