// The scratch directory, the run and its checks.  The output streams go to
// /dev/null during a run; the sanitizers report on a copy of the standard
// error stream made before, so that their reports are still seen.
#include "target.h"

#include <dirent.h>
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "driver/driver.h"

namespace {

std::string scratch;  // ends in "/"
int saved_stdout = -1, saved_stderr = -1, null_fd = -1;

void set_up() {
  if (!scratch.empty()) return;
  const char *tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zor-fuzz-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    perror("zor fuzz: mkdtemp");
    abort();
  }
  scratch = std::string(buffer.data()) + "/";
  saved_stdout = dup(1);
  saved_stderr = dup(2);
  null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved_stdout < 0 || saved_stderr < 0 || null_fd < 0) {
    perror("zor fuzz: dup");
    abort();
  }
  __sanitizer_set_report_fd(reinterpret_cast<void *>(static_cast<intptr_t>(saved_stderr)));
  setenv("ZOR_DUMP", "1", 1);
  // The scratch directory goes when the fuzzer ends normally.
  atexit([] {
    fuzz_write_file(nullptr, "");
    rmdir(scratch.c_str());
  });
}

void clear_scratch() {
  DIR *d = opendir(scratch.c_str());
  if (d == nullptr) return;
  std::vector<std::string> names;
  while (dirent *e = readdir(d))
    if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
  closedir(d);
  for (const std::string &n : names) unlink((scratch + n).c_str());
}

void quiet(bool on) {
  fflush(stdout);
  fflush(stderr);
  dup2(on ? null_fd : saved_stdout, 1);
  dup2(on ? null_fd : saved_stderr, 2);
}

int run_once(const char *source, const char *extra_option) {
  std::string path = scratch + source;
  std::string fmod = "-fmod=" + scratch;
  std::vector<std::string> words = {"zor", "-v", fmod};
  if (extra_option != nullptr) words.push_back(extra_option);
  words.push_back(path);
  std::vector<char *> argv;
  for (std::string &w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return zor_main(static_cast<int>(words.size()), argv.data());
}

}  // namespace

void fuzz_write_file(const char *name, const std::string &text) {
  set_up();
  clear_scratch();
  if (name != nullptr) fuzz_add_file(name, text);
}

void fuzz_add_file(const char *name, const std::string &text) {
  std::string path = scratch + name;
  FILE *f = fopen(path.c_str(), "wb");
  if (f == nullptr || fwrite(text.data(), 1, text.size(), f) != text.size() || fclose(f) != 0) {
    perror("zor fuzz: writing the input");
    abort();
  }
}

void fuzz_run(const char *source, const char *extra_option) {
  set_up();
  quiet(true);
  int status = run_once(source, extra_option);
  size_t left = zor_last_run_records_left();
  quiet(false);
  if (status >= 0 && status <= 2 && left == 0) return;
  // Show what the run printed, then stop with the input saved.
  fprintf(stderr, "==zor fuzz: exit status %d, %zu records left; the run again:\n", status, left);
  zor_describe_records_left = true;
  (void)run_once(source, extra_option);
  fflush(stdout);
  fflush(stderr);
  abort();
}
