// Primaries: constants, variables, function references and the other
// operands of expressions.
#include "parse/parse.h"

match zor_match_variable(zor_expr **, int, int, int) { return MATCH_NO; }
