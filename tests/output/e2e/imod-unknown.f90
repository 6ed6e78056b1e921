! With the INTRINSIC nature only the intrinsic modules are tried.
program p
  use, intrinsic :: iso_c_bindings ! expected-fatal {{Internal module 'iso_c_bindings' at (1) not found}}
end program p
