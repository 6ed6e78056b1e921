! More faulty FORMAT statements.
program format_errors2
20 format (,i5)                  ! expected-error {{Unexpected comma in format string at (1)}}
21 format (i5, .)                ! expected-error {{Unexpected element in format string at (1)}}
22 format (p)                    ! expected-error {{P descriptor requires leading scale factor in format string at (1)}}
23 format (-2x)                  ! expected-error {{Expected P edit descriptor in format string at (1)}}
24 format (l)                    ! expected-error {{Positive width required in format string at (1)}}
25 format (e10)                  ! expected-error {{Period required in format string at (1)}}
26 format (f10.a)                ! expected-error {{Nonnegative width required in format string at (1)}}
27 format (i5
! expected-error@-1 {{Unexpected end of format string in format string at (1)}}
28 format (3habc, 10hshort)
! expected-error@-1 {{Unexpected end of format string in format string at (1)}}
end program format_errors2
