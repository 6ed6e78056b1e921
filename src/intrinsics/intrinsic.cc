// The table of intrinsic procedures.  It holds no entries yet: nothing is
// known as intrinsic, so there is nothing to build or release.
#include "intrinsics/intrinsics.h"

void zor_intrinsic_init_1() {}
void zor_intrinsic_done_1() {}
