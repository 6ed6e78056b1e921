// Source input: the source file and its INCLUDE files loaded into one line
// store, the source form, and the character reader that hides comments,
// continuation lines and the differences between fixed and free form.
#pragma once

#include "driver/driver.h"

struct zor_locus;
struct zor_linebuf;
struct zor_file;

// Start-up and shut-down
void zor_scanner_init_1();
void zor_scanner_done_1();
