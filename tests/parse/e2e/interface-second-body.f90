! A second interface body for the same name is refused; the first stays
! the procedure's interface and the second body's scope is freed.
program p
  interface
    subroutine b(x)
      real :: x
    end subroutine b
    subroutine b ! expected-error {{Symbol 'b' at (1) already has an explicit interface}}
    end subroutine b
  end interface
  call b(1.0)
end program p
