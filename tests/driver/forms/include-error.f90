program p
  integer :: i
  include "forms-inc.h"
end program
