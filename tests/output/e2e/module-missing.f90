! A module without a module file (and not intrinsic) is a fatal error.
program p
  use nowhere ! expected-fatal {{Can't open module file 'nowhere.mod' at (1) for reading: No such file or directory}}
end program p
