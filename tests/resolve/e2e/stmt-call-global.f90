! CALLs of an external subroutine are recorded as references to it, and
! the references of the file are compared with each other at its end.
program call_global
  call ext(1)              ! expected-warning@+1 155 {{Inconsistent types (REAL(4)/INTEGER(4)) in actual argument lists at (1) and (2)}}
  call ext(1.0)
end program call_global
