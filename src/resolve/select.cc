// SELECT CASE.
#include "resolve/resolve.h"

match zor_match_select() { return MATCH_NO; }
match zor_match_case() { return MATCH_NO; }
