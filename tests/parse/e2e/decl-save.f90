subroutine saves
  real :: x
  save
  save :: x                    ! expected-error {{SAVE statement at (1) follows blanket SAVE statement}}
end subroutine saves
