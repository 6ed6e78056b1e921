// Input/output statements.  The tag tables are built from data and need no
// start-up work yet.
#include "parse/parse.h"

void zor_io_init() {}

match zor_match_open() { return MATCH_NO; }
match zor_match_close() { return MATCH_NO; }
match zor_match_read() { return MATCH_NO; }
match zor_match_write() { return MATCH_NO; }
match zor_match_print() { return MATCH_NO; }
match zor_match_inquire() { return MATCH_NO; }
match zor_match_backspace() { return MATCH_NO; }
match zor_match_rewind() { return MATCH_NO; }
match zor_match_endfile() { return MATCH_NO; }
match zor_match_flush() { return MATCH_NO; }
match zor_match_wait() { return MATCH_NO; }
match zor_match_format() { return MATCH_NO; }

void zor_free_io_record(zor_code *) {}
