! Characters beyond column 72 are dropped; -Wline-truncation reports each
! such line once.
! zor-args: -Wline-truncation
! expected-warning@none 115 {{Line 6 of fixed-truncation.f is being truncated}}
      PROGRAM FIXED
      CONTINUE                                                          ))
      END
