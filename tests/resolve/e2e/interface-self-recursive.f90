! The interface of a module procedure or of a RECURSIVE procedure is known
! inside it: an interface body for itself is refused.
module m
contains
  recursive subroutine walk(n)
    integer :: n
    interface
      subroutine walk(n) ! expected-error {{Interface of recursive procedure 'walk' at (1) is already implicit}}
      end subroutine walk ! expected-error {{Expecting END INTERFACE statement at (1)}}
    end interface
  end subroutine walk

  subroutine plain()
    interface
      subroutine plain() ! expected-error {{Interface of recursive procedure 'plain' at (1) is already implicit}}
      end subroutine plain ! expected-error {{Expecting END INTERFACE statement at (1)}}
    end interface
  end subroutine plain
end module m
