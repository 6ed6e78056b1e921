! An INCLUDE file that cannot be found is an error; loading goes on with the
! next line of the including file.
! zor-files: missing-include/found.inc
include 'no_such_file.inc'   ! expected-error@none {{Can't open included file 'no_such_file.inc'}}
include 'missing-include/found.inc'
! expected-error@none {{Can't open included file 'still_missing.inc'}}
