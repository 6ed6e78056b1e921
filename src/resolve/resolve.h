// Semantic analysis: resolution of expressions, statements and
// declarations, interfaces and generics, ENTRY processing, SELECT CASE, the
// expansion of FORALL and WHERE, and the scalarizer.
#pragma once

#include "driver/driver.h"

