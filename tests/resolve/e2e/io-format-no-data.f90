! A constant format without a data edit descriptor for a statement with
! data items is warning 162; without items it needs none.
program format_no_data
  print '("x")', 1         ! expected-warning 162 {{No data descriptors seen in format string at (1)}}
  print '("y")'
end program format_no_data
