// The bytes are a list of edit descriptors: the text of a FORMAT statement,
// and the same text as the constant format of a WRITE (quotes doubled), in
// one program that resolves, so that both the checker of the statement and
// that of the constant run.  Line ends become blanks, so that the text
// stays in its statement, and long texts are continued over several lines.
#include "target.h"

static std::string continued(const std::string &text) {
  constexpr size_t kPiece = 100;
  std::string out;
  for (size_t i = 0; i < text.size(); i += kPiece) {
    if (i > 0) out += "&\n     &";
    out += text.substr(i, kPiece);
  }
  return out;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  for (char &c : text)
    if (c == '\n' || c == '\r') c = ' ';
  std::string quoted;
  for (char c : text) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  std::string source =
      "program p\n"
      "  integer :: i = 1\n"
      "  real :: x = 1.5\n"
      "  character(len=8) :: c = 'text'\n"
      "  logical :: l = .true.\n"
      "  write (*, 100) i, x, c, l\n"
      "100 format " + continued(text) + "\n"
      "  write (*, '" + continued(quoted) + "') i, x, c, l\n"
      "end program p\n";
  fuzz_write_file("t.f90", source);
  fuzz_run("t.f90");
  return 0;
}
