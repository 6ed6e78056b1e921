! A rejected SUBROUTINE statement leaves its END to a main program.
subroutine s(a, b, a)          ! expected-error {{Duplicate symbol 'a' in formal argument list at (1)}}
end subroutine s               ! expected-error {{Expecting END PROGRAM statement at (1)}}
end
