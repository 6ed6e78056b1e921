      program p
      integer i
	i = 1 +* 2
10	i = 2 +* 3
      end
