// Module files.  The reader keeps no per-unit state yet.
#include "output/output.h"

void zor_module_init_2() {}
void zor_module_done_2() {}

match zor_match_use() { return MATCH_NO; }
