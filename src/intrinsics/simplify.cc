// Folding of intrinsic references on constant arguments.  No simplifier
// keeps state between references yet.
#include "intrinsics/intrinsics.h"

void zor_simplify_init_1() {}
void zor_simplify_done_1() {}
