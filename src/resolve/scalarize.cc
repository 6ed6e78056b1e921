// The scalarizer: array assignments, FORALL and WHERE rewritten into
// scalar loops; and the dependency test between two expressions.

#include "resolve/resolve.h"

// Until the rewriting exists, a unit's array statements are left as they are.
void zor_scalarize(zor_namespace *) {}

// Until the dependency test exists, no two expressions are taken to overlap.
int zor_check_dependency(zor_expr *, zor_expr *) { return 0; }
