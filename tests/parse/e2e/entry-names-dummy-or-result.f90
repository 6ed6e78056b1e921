! An ENTRY statement naming a dummy or the result of its procedure is
! refused, and the dummy and the result stay what they were: interface
! bodies are read on after the error, and their dummies and results are
! read again at their ends.
program p
  interface
    function fa(i)
      entry i  ! expected-error {{DUMMY attribute conflicts with ENTRY attribute in 'i' at (1)}}
    end function fa
    function fb() result(r)
      entry r  ! expected-error {{ENTRY attribute conflicts with RESULT attribute in 'r' at (1)}}
    end function fb
    subroutine sc(k)
      entry k(j)  ! expected-error {{DUMMY attribute conflicts with ENTRY attribute in 'k' at (1)}}
    end subroutine sc
  end interface
end program p
! zor-exit: 2
! zor-count: 0 3
