// Modules and output: module files, the intrinsic modules, the program dump
// for the code generator, and the tree display with the registry of C
// binding labels.
#pragma once

#include "driver/driver.h"

// Start-up and shut-down
void zor_module_init_2();
void zor_module_done_2();
void zor_cbinding_init();  // empties the C-binding registry
