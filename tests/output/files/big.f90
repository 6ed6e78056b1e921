module big
  character(len=40000000), parameter :: s = 'a'
end module big
