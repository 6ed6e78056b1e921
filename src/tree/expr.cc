// Expression utilities.  The shape pool is not in use yet, so shutting down
// has nothing to release.
#include "tree/tree.h"

void zor_expr_done_1() {}
