// Result types and run-time names of intrinsic references that are not
// folded.  The run-time names live in the string store, so shutting this
// down releases the store.
#include "intrinsics/intrinsics.h"

void zor_iresolve_init_1() {}
void zor_iresolve_done_1() { free_strings(); }
