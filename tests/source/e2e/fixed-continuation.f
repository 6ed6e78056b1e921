! Fixed-form continuation lines: any mark but a blank or 0 in column 6, with
! comment and blank lines skipped in between; blanks vanish everywhere.
      PROGRAM FIX
     &ED
      CONT
C a comment line
* another one

        ! an indented comment
     1 I N
     $UE                                                                ))
     0CONTINUE
      END PROGRAM FIXED
