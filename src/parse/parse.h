// Parsing: the matcher, the statement classifier and program-unit parser
// with its statement-order rules, expressions, declarations, executable,
// procedure, attribute and input/output statements, and FORMAT checking.
#pragma once

#include "driver/driver.h"

// Start-up and shut-down
void zor_io_init();

// The whole source, one program unit after another.
void zor_parse_file();
