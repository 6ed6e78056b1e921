! A dummy of an ENTRY that the statements before the ENTRY use.
subroutine s(a)
  integer :: a, b, c
  a = b
  return
  entry e(b, c)            ! expected-error {{Formal parameter 'b' in ENTRY statement at (1) is used before the ENTRY statement}}
  c = 1
end subroutine s
