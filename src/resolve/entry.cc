// ENTRY processing: the checks of entry results and the rewriting of a
// procedure with ENTRY statements into a master procedure.

#include "resolve/resolve.h"

// Until the result checks exist, every function's entries are accepted.
zor_try zor_resolve_entry(zor_namespace *) { return SUCCESS; }

// Until the rewriting exists, a procedure with entries is left as parsed.
void zor_process_entry(zor_namespace *) {}
