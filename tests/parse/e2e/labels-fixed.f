      PROGRAM P
   10
C     expected-warning@-1 107 {{Statement label in blank line will be ignored at (1)}}
  1A0 CONTINUE
C     expected-error@-1 {{Non-numeric character in statement label at (1)}}
    0 CONTINUE
C     expected-warning@-1 106 {{Zero is not a valid statement label at (1)}}
   20 CONTINUE; CONTINUE
      END PROGRAM P
