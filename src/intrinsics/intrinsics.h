// Intrinsic procedures: the table of intrinsic functions and subroutines,
// their argument checks, their folding on constant arguments, and the result
// types and run-time names of references that are not folded.
#pragma once

#include "driver/driver.h"

// Start-up and shut-down
void zor_intrinsic_init_1();
void zor_intrinsic_done_1();
void zor_iresolve_init_1();
void zor_iresolve_done_1();
void zor_simplify_init_1();
void zor_simplify_done_1();
