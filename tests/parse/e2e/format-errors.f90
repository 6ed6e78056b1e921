! Faulty FORMAT statements.
program format_errors
  format (i5)                    ! expected-error {{FORMAT statement at (1) does not have a statement label}}
10 format (i5,)                  ! expected-error {{Missing edit descriptor after comma in format string at (1)}}
11 format (f10)                   ! expected-error {{Period required in format string at (1)}}
12 format (e10.3e)               ! expected-error {{Positive exponent width required in format string at (1)}}
13 format (x)                    ! expected-error {{X descriptor requires leading space count in format string at (1)}}
14 format (0x)                   ! expected-error {{Zero repeat count not allowed in format string at (1)}}
15 format ($, a)                 ! expected-error {{$ or \\ descriptor must be the last specifier in format string at (1)}}
16 format i5                     ! expected-error {{Missing leading left parenthesis in format string at (1)}}
17 format (i5) x                 ! expected-error {{Syntax error in FORMAT statement at (1)}}
end program format_errors
