// Repeated runs in one process: each behaves as a fresh process does (the
// same output, status and files), whatever the run before it did, and a
// run frees everything it allocated, after a fatal or internal error too.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "parse/parse.h"
#include "tree/tree.h"

namespace {

namespace fs = std::filesystem;

// What one run gives: its status, both output streams and every file it
// left in its directory (the date of a module file's first line left out).
struct outcome {
  int status = -1;
  std::string out, err;
  std::map<std::string, std::string> files;
};

std::string slurp(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A fresh directory holding the source as `name`.
fs::path fresh_dir(const std::string &name, const std::string &text) {
  static int serial;
  fs::path dir = fs::temp_directory_path() /
                 ("zor-run-test-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
  fs::remove_all(dir);
  fs::create_directories(dir);
  if (!name.empty()) std::ofstream(dir / name, std::ios::binary) << text;
  return dir;
}

void collect(const fs::path &dir, const std::string &source, outcome *o) {
  for (const auto &e : fs::directory_iterator(dir)) {
    std::string n = e.path().filename().string();
    if ((!source.empty() && n == source) || n == "out" || n == "err") continue;
    std::string text = slurp(e.path());
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".mod") == 0)
      text = text.substr(std::min(text.size(), text.find('\n')));
    o->files[n] = text;
  }
  o->out = slurp(dir / "out");
  o->err = slurp(dir / "err");
  fs::remove_all(dir);
}

// The run in this process, in the source's directory, its output streams
// caught in files.
outcome in_process(const std::vector<std::string> &options, const std::string &name,
                   const std::string &text) {
  fs::path dir = fresh_dir(name, text);
  fs::path cwd = fs::current_path();
  fs::current_path(dir);
  std::vector<std::string> words = {"zor"};
  words.insert(words.end(), options.begin(), options.end());
  if (!name.empty()) words.push_back(name);
  std::vector<char *> argv;
  for (std::string &w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  fflush(stdout);
  fflush(stderr);
  int saved_out = dup(1), saved_err = dup(2);
  int out = open("out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int err = open("err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(out, 1);
  dup2(err, 2);
  outcome o;
  o.status = zor_main(static_cast<int>(words.size()), argv.data());
  fflush(stdout);
  fflush(stderr);
  dup2(saved_out, 1);
  dup2(saved_err, 2);
  close(out);
  close(err);
  close(saved_out);
  close(saved_err);
  fs::current_path(cwd);
  collect(dir, name, &o);
  return o;
}

// The same run as a process of its own.
outcome separate(const std::vector<std::string> &options, const std::string &name,
                 const std::string &text) {
  fs::path dir = fresh_dir(name, text);
  std::string command = "cd '" + dir.string() + "' && '" ZOR_PROGRAM "'";
  for (const std::string &o : options) command += " '" + o + "'";
  if (!name.empty()) command += " '" + name + "'";
  command += " >out 2>err";
  int raw = std::system(command.c_str());
  outcome o;
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  collect(dir, name, &o);
  return o;
}

void expect_same(const outcome &a, const outcome &b, const std::string &what) {
  EXPECT_EQ(a.status, b.status) << what;
  EXPECT_EQ(a.out, b.out) << what;
  EXPECT_EQ(a.err, b.err) << what;
  EXPECT_EQ(a.files, b.files) << what;
}

struct input {
  std::string name, text;
};

// Every `stride`-th source of the end-to-end suites (by default every 12th,
// so that modules, errors, warnings, both source forms and the dump all
// come in).
std::vector<input> suite_inputs(size_t stride = 12) {
  std::vector<fs::path> all;
  for (const auto &sub : fs::directory_iterator(ZOR_SOURCE_ROOT "/tests")) {
    fs::path e2e = sub.path() / "e2e";
    if (!fs::is_directory(e2e)) continue;
    for (const auto &e : fs::directory_iterator(e2e)) {
      std::string ext = e.path().extension().string();
      if (ext == ".f90" || ext == ".f")
        all.push_back(e.path());
    }
  }
  std::sort(all.begin(), all.end());
  std::vector<input> picked;
  for (size_t i = 0; i < all.size(); i += stride)
    picked.push_back({"t" + all[i].extension().string(), slurp(all[i])});
  return picked;
}

// The runs that end early, each in its own way.
// The suite's own case of the tenth error printed from the buffer.
const input eleven_errors = {"t.f90", slurp(ZOR_SOURCE_ROOT "/tests/parse/e2e/too-many-errors.f90")};
const input missing_module = {"t.f90",
                              "module a\n  integer :: i\nend module a\n"
                              "program p\n  use a\n  use nowhere\nend program p\n"};
const input cut_off = {"t.f90", "module a\n  integer :: i\ncontains\n  subroutine s\n    i = 1\n"};
const input boom = {"t.f90",
                    "module a\n  integer :: i\nend module a\n"
                    "subroutine boom\n  use a\n  i = 2\nend subroutine boom\n"};

// The test-only hook: the unit named "boom" ends the run with an internal
// error once it has been parsed.
void internal_error_at_boom(zor_namespace *ns) {
  if (ns->proc_name != nullptr && strcmp(ns->proc_name->name, "boom") == 0)
    zor_internal_error("boom(): the test's internal error");
}

class RunTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("ZOR_DUMP", "1", 1);
    zor_unit_parsed_hook = internal_error_at_boom;
  }
  void TearDown() override {
    unsetenv("ZOR_DUMP");
    zor_unit_parsed_hook = nullptr;
  }
};

TEST_F(RunTest, RepeatedRunsMatchSeparateProcesses) {
  std::vector<input> inputs = suite_inputs();
  ASSERT_GT(inputs.size(), 10u);
  ASSERT_FALSE(eleven_errors.text.empty()) << "the suite's case of too many errors has moved";
  std::vector<std::string> options = {"-v"};
  for (int pass = 0; pass < 2; pass++) {
    for (size_t i = 0; i < inputs.size(); i++) {
      const input &in = inputs[i];
      std::string what = "input " + std::to_string(i) + " pass " + std::to_string(pass);
      expect_same(in_process(options, in.name, in.text), separate(options, in.name, in.text),
                  what);
      // An early end of some kind after every input.
      switch (i % 4) {
      case 0: {
        outcome o = in_process(options, eleven_errors.name, eleven_errors.text);
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.err.find("Too many errors, aborting."), std::string::npos);
        expect_same(o, separate(options, eleven_errors.name, eleven_errors.text), what);
        break;
      }
      case 1: {
        outcome o = in_process(options, missing_module.name, missing_module.text);
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.err.find("Fatal Error: Can't open module file 'nowhere.mod'"),
                  std::string::npos);
        expect_same(o, separate(options, missing_module.name, missing_module.text), what);
        break;
      }
      case 2: {
        outcome o = in_process(options, cut_off.name, cut_off.text);
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find("Unexpected end of file in 't.f90'"), std::string::npos);
        expect_same(o, separate(options, cut_off.name, cut_off.text), what);
        break;
      }
      case 3: {
        outcome o = in_process(options, boom.name, boom.text);
        EXPECT_EQ(o.status, 3);
        EXPECT_NE(o.err.find("Internal error: boom(): the test's internal error"),
                  std::string::npos);
        EXPECT_EQ(o.out.find("Warnings:"), std::string::npos);
        break;
      }
      }
    }
  }
}

TEST_F(RunTest, CommandLineEndsMatchSeparateProcesses) {
  const input hello = {"t.f90", "program p\nend program p\n"};
  const std::vector<std::vector<std::string>> cases = {
      {},  // no source: "Need a file to compile"
      {"-fmod=a", "-fmod=b"},
      {"-nonsense"},
      {"--version"},
      {"-I"},
  };
  for (const auto &options : cases) {
    std::vector<std::string> words = options;
    outcome a = in_process(words, options.empty() ? "" : hello.name, hello.text);
    outcome b = separate(words, options.empty() ? "" : hello.name, hello.text);
    expect_same(a, b, options.empty() ? "no argument" : options[0]);
    expect_same(in_process(words, hello.name, hello.text), separate(words, hello.name, hello.text),
                "again");
  }
}

// No source of the suite leaves a record behind when its run ends
// normally (a run that ends early frees its records by design).
TEST_F(RunTest, NoSuiteSourceLeavesRecords) {
  for (const input &in : suite_inputs(1)) {
    outcome o = in_process({"-v"}, in.name, in.text);
    EXPECT_EQ(zor_last_run_records_left(), 0u) << in.text;
  }
}

// A thousand runs, a fifth of them ending early: no run that ends normally
// leaves a record behind, and LeakSanitizer (in the sanitizer build) finds
// nothing at exit.
TEST_F(RunTest, AThousandRunsFreeWhatTheyAllocate) {
  const std::vector<input> inputs = {
      {"t.f90", "module a\n  integer, parameter :: k = 2\n  real :: v(k) = [1., 2.]\n"
                "contains\n  function f(x)\n    real :: x, f\n    f = x * v(1)\n  end function f\n"
                "end module a\nprogram p\n  use a\n  real :: y(3)\n  forall (i = 1:3) y(i) = f(real(i))\n"
                "  where (y > 1.) y = 0.\n  print '(3F6.2)', y\nend program p\n"},
      {"t.f", "      program q\n      integer i\n      do 10 i = 1, 3\n   10 continue\n"
              "      write (*, 20) i\n   20 format (I5)\n      end\n"},
      {"t.f90", "program r\n  integer :: i\n  i = 'x'\n  call s(i, i)\nend program r\n"},
      {"t.f90", "subroutine e(a)\n  real a\n  entry e2(a)\n  a = 1\nend subroutine e\n"
                "program w\n  select case (3)\n  case (1:2)\n  case default\n  end select\nend program w\n"},
      eleven_errors, missing_module, cut_off, boom,
  };
  for (int i = 0; i < 1000; i++) {
    const input &in = inputs[static_cast<size_t>(i) % inputs.size()];
    outcome o = in_process({"-v"}, in.name, in.text);
    ASSERT_GE(o.status, 0);
    ASSERT_LE(o.status, 3);
    ASSERT_EQ(zor_last_run_records_left(), 0u) << "run " << i << ":\n" << in.text;
  }
}

}  // namespace
