// The bytes are a free-form source file.
#include "target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_write_file("t.f90", std::string(reinterpret_cast<const char *>(data), size));
  fuzz_run("t.f90");
  return 0;
}
