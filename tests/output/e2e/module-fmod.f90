! With -fmod= the module file goes into that directory, not the current one.
! zor-args: -fmod=module-fmod.dir/out
! zor-files: module-fmod.dir/out/keep
! zor-no-file: m.mod
! zor-filter: ^ZOR module created on .*$
module m
  integer, parameter :: k = 4
end module m
