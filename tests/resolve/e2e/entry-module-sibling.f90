! An ENTRY of a module function names the function's result only inside
! the function that holds the ENTRY statement (and its internal
! procedures); every other procedure of the module, and every user of the
! module, calls it.
module letters
  implicit none
contains
  function word(s)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: word, initial
    word = s
    return
  entry initial(s)
    initial = ' '
    initial(1:1) = s(1:1)
    call mark()
  contains
    subroutine mark()
      initial(len(s):len(s)) = '.'
    end subroutine mark
  end function word

  integer function count_initial(s)
    character(len=*), intent(in) :: s
    count_initial = len(initial(s)) + len(initial('ab'))
    if (initial(s) == word(s)) count_initial = 0
  end function count_initial

  subroutine show(s)
    character(len=*), intent(in) :: s
    integer :: k
    k = len(initial('ab'))
    print *, initial('ab'), k, trim(initial(s))
  contains
    subroutine inner()
      print *, initial('cd'), len(initial(s))
    end subroutine inner
  end subroutine show
end module letters

program use_letters
  use letters
  implicit none
  print *, initial('xy'), len(initial('xyz')), count_initial('q')
  call show('abc')
end program use_letters
