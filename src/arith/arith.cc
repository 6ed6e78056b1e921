// Constant arithmetic on expression nodes.
#include "arith/arith.h"

void zor_arith_init_1() { zor_kinds_init(); }
void zor_arith_done_1() { zor_kinds_done(); }
