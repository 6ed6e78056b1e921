// The bytes are the module file m.mod, which a fixed program reads with
// USE, so that what was read is checked, dumped and shown with the program.
#include "target.h"

static const char program[] =
    "program p\n"
    "  use m\n"
    "  implicit none\n"
    "end program p\n";

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_write_file("t.f90", program);
  fuzz_add_file("m.mod", std::string(reinterpret_cast<const char *>(data), size));
  fuzz_run("t.f90");
  return 0;
}
