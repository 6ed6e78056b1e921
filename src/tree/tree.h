// Program representation: the records of the program tree, the symbol
// table with its attribute rules, per-statement undo and implicit typing, and
// the expression and array utilities.
#pragma once

#include "driver/driver.h"

// Start-up and shut-down
void zor_symbol_init_2();
void zor_expr_done_1();
void zor_free_global_symbols();
