// Constant arithmetic: big integers, big reals in the exact formats of the
// real kinds, and the arithmetic, conversions, kinds and range checks on
// constants of every kind.
#pragma once

#include "driver/driver.h"

// Start-up and shut-down
void big_initialize();
void big_done();
void bg_init();
void bg_done();
void zor_arith_init_1();
void zor_arith_done_1();
