// Input/output statements.  The tag tables are built from data and need no
// start-up work yet.
#include "parse/parse.h"

void zor_io_init() {}
