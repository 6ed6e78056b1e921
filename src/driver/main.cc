// The entry point: reads the command line, starts every subsystem, loads the
// source, parses and checks it unit by unit, shuts down and prints the count
// line.  The exit status is 2 after errors, 1 after warnings only, else 0.
#include "driver/driver.h"
#include "parse/parse.h"
#include "source/source.h"
#include "tree/tree.h"

#include <new>

static int run(int argc, char **argv) {
  zor_init_options();
  zor_scan_diagnostics_format(argc, argv);

  for (int i = 1; i < argc;)
    i += zor_parse_arg(argc - i + 1, argv + i);

  zor_init_1();

  if (zor_source_file == nullptr) zor_fatal_error("Need a file to compile");

  if (zor_new_file() != SUCCESS) return 3;

  zor_parse_file();

  zor_done_1();
  release_options();

  int warnings, errors;
  zor_get_errors(&warnings, &errors);
  if (!zor_option.quiet)
    zor_status("Warnings: %d  Errors: %d\n", warnings, errors);

  if (errors > 0) return 2;
  if (warnings > 0) return 1;
  return 0;
}

// The standard containers report exhaustion by throwing; it ends the run as
// the allocator's own failure does.
int main(int argc, char **argv) {
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc &) {
    zor_fatal_error("Out of memory-- malloc() failed");
  }
}
