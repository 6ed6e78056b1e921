// One run of the front end: reads the command line, starts every
// subsystem, loads the source, parses and checks it unit by unit, shuts
// down and prints the count line.  The exit status is 2 after errors, 1
// after warnings only (or a fatal error), 3 after a usage or internal
// error, else 0.  A run that ends early (a fatal, internal or usage error)
// throws zor_run_end, which only the entry catches: the stack unwinds with
// its destructors, and the process can run again.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "driver/driver.h"
#include "parse/parse.h"
#include "source/source.h"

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

static size_t records_left;
bool zor_describe_records_left;
static bool run_in_progress;

void zor_end_run(int status) {
  if (!run_in_progress) std::exit(status);
  throw zor_run_end{status};
}

size_t zor_last_run_records_left() { return records_left; }

int zor_main(int argc, char **argv) {
  zor_run_memory_begin();
  run_in_progress = true;
  int status;
  bool ended_early = false;
  try {
    // The standard containers report exhaustion by throwing; it ends the
    // run as the allocator's own failure does.
    try {
      status = run(argc, argv);
    } catch (const std::bad_alloc &) {
      zor_fatal_error("Out of memory-- malloc() failed");
    }
  } catch (const zor_run_end &end) {
    status = end.status;
    ended_early = true;
  }
  run_in_progress = false;
  // What an early end left behind: open files, the tables outside the
  // records, and the records themselves.
  zor_reset_run_state();
  zor_options_done();
  release_options();
  size_t left = zor_run_memory_end(!ended_early && zor_describe_records_left);
  records_left = ended_early ? 0 : left;
  fflush(stdout);
  return status;
}
