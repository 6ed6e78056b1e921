// The bytes are a fixed-form source file.
#include "target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_write_file("t.f", std::string(reinterpret_cast<const char *>(data), size));
  fuzz_run("t.f");
  return 0;
}
