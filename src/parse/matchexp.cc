// Operator expressions, read by recursive descent over the precedence
// levels.
#include "parse/parse.h"

match zor_match_expr(zor_expr **) { return MATCH_NO; }
