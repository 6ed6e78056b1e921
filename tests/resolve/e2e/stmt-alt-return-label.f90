! An alternate-return label must label a statement that may be branched to.
subroutine s(*)
end subroutine s
program alt_return_label
  integer :: k
  k = 1
  call s(*10)              ! expected-error@+3 {{Statement at (1) is not a valid branch target statement for the branch statement at (2)}}
  if (k > 0) then
    k = 2
10 else
    k = 3
  end if
  call s(*20)
20 continue
end program alt_return_label
