// Stand-ins for routines of other subsystems that the statement parser
// calls and that are not written yet.  Each is a weak definition with the
// routine's contract reduced to doing nothing, so the real definition
// replaces it as soon as it is linked; this file goes once all exist.

#include "output/output.h"
#include "parse/parse.h"
#include "resolve/resolve.h"

#define ZOR_INTERIM __attribute__((weak))

ZOR_INTERIM void zor_process_entry(zor_namespace *) {}
ZOR_INTERIM void zor_scalarize(zor_namespace *) {}
