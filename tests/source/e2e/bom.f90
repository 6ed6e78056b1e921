program bom
  ! This file and its INCLUDE file start with a UTF-8 byte-order mark,
  ! which an editor may add; it is no part of the first line.
  ! zor-files: bom.inc
  implicit none
  include 'bom.inc'
  i = 1
  print *, i
end program bom
