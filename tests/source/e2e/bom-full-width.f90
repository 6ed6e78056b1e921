program bom_width                                                                                                              ; end
! The byte-order mark before the first line is no part of it: that line
! holds 132 characters and is read whole, the END at its last columns
! included, without a truncation warning.
