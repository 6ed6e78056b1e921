// What the four fuzz targets share: a scratch directory of the fuzzing
// process, the files of one run written into it, and one whole run of the
// front end on them with its output streams sent to /dev/null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Removes every file the previous run left in the scratch directory (a
// module file or a dump from one input must not change the next run) and
// writes `text` there as the file `name`.
void fuzz_write_file(const char *name, const std::string &text);

// Writes a further file of the same run into the scratch directory.
void fuzz_add_file(const char *name, const std::string &text);

// Runs the front end on the scratch file `source` with "-v", ZOR_DUMP and
// "-fmod=" the scratch directory, and stops the fuzzer (by abort, so that
// libFuzzer saves the input) on a finding: an exit status outside 0-2 (3 is
// an internal error here, since the command line is always valid), or
// records that a run which ended normally left behind.  When
// `extra_option` is not none it is given before the source.
void fuzz_run(const char *source, const char *extra_option = nullptr);
