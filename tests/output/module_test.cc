// Module files through the real zor binary (it sits two levels above this
// test program in the build tree): a module file whose text would not
// change is left untouched, a changed one is replaced without leaving a
// temporary file, atom lines stay within 72 columns, and damaged module
// files end the run with a fatal error instead of a crash or a hang.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string zor_binary() {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "zor";
  std::string path(self, n);
  path = path.substr(0, path.rfind('/'));
  path = path.substr(0, path.rfind('/'));
  return path + "/zor";
}

std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Runs zor on `source` in `dir`; the exit status, or -1 for a signal.
int run_zor(const std::string &dir, const std::string &source) {
  std::string command = "cd " + dir + " && timeout 20 " + zor_binary() + " " + source +
                        " >/dev/null 2>&1";
  int status = system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct ModuleFiles : ::testing::Test {
  std::string dir;
  void SetUp() override {
    char name[] = "/tmp/zor-mod-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
  }
  void TearDown() override { (void)system(("rm -rf " + dir).c_str()); }
};

const char *const module_source =
    "module m\n"
    "  integer, parameter :: k = 3\n"
    "  character(len=31), parameter :: quoted = \"a 'quoted' word and a long tail\"\n"
    "  real :: table(k, 2*k)\n"
    "  type point\n"
    "    real :: x, y\n"
    "  end type point\n"
    "end module m\n";

TEST_F(ModuleFiles, UnchangedFileKeepsItsTimeStamp) {
  write_file(dir + "/a.f90", module_source);
  ASSERT_EQ(run_zor(dir, "a.f90"), 0);
  std::string mod = dir + "/m.mod";
  std::string first = read_file(mod);
  ASSERT_FALSE(first.empty());

  struct utimbuf old = {1000000000, 1000000000};
  ASSERT_EQ(utime(mod.c_str(), &old), 0);
  ASSERT_EQ(run_zor(dir, "a.f90"), 0);
  struct stat st;
  ASSERT_EQ(stat(mod.c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 1000000000);
  EXPECT_EQ(read_file(mod), first);

  // A change anywhere but the date line replaces the file.
  write_file(dir + "/a.f90", std::string(module_source).replace(
                                 std::string(module_source).find("k = 3"), 5, "k = 4"));
  ASSERT_EQ(run_zor(dir, "a.f90"), 0);
  ASSERT_EQ(stat(mod.c_str(), &st), 0);
  EXPECT_NE(st.st_mtime, 1000000000);
  std::string second = read_file(mod);
  EXPECT_NE(second, first);
  EXPECT_NE(second.find("'4'"), std::string::npos);
  EXPECT_NE(access((dir + "/m.tmod").c_str(), F_OK), 0);
}

TEST_F(ModuleFiles, LayoutAndQuotes) {
  write_file(dir + "/a.f90", module_source);
  ASSERT_EQ(run_zor(dir, "a.f90"), 0);
  std::string text = read_file(dir + "/m.mod");
  EXPECT_EQ(text.rfind("ZOR module created on ", 0), 0u);
  EXPECT_NE(text.find(" from a.f90\nIf you edit this, you'll get what you deserve.\n"
                      "module-version 8\n"),
            std::string::npos);
  EXPECT_NE(text.find("'a ''quoted'' word and a long tail'"), std::string::npos);
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);  // the date line
  while (std::getline(lines, line)) {
    // Only a closing parenthesis may stand past the limit.
    size_t limit = !line.empty() && line.back() == ')' ? 73 : 72;
    EXPECT_LE(line.size(), limit) << line;
  }

  // The quoted string is read back unchanged.
  write_file(dir + "/b.f90",
             "program p\n  use m\n  if (quoted /= \"a 'quoted' word and a long tail\") stop 1\n"
             "end program p\n");
  EXPECT_EQ(run_zor(dir, "b.f90"), 0);
}

TEST_F(ModuleFiles, DamagedFilesAreFatalErrors) {
  write_file(dir + "/a.f90", module_source);
  ASSERT_EQ(run_zor(dir, "a.f90"), 0);
  std::string good = read_file(dir + "/m.mod");
  write_file(dir + "/u.f90", "program p\n  use m\n  real :: v\n  v = table(1, 1)\nend program p\n");
  ASSERT_EQ(run_zor(dir, "u.f90"), 0);

  // Every cut ends in the middle of some record.
  for (size_t n = 0; n + 1 < good.size(); n += 5) {
    write_file(dir + "/m.mod", good.substr(0, n));
    EXPECT_EQ(run_zor(dir, "u.f90"), 1) << "cut at " << n;
  }
  // Single damaged bytes may still read as a valid file, but never crash.
  const std::string junk = "()'9 z-@\n";
  for (size_t n = 100; n < good.size(); n += 7) {
    std::string bad = good;
    bad[n] = junk[n % junk.size()];
    write_file(dir + "/m.mod", bad);
    int status = run_zor(dir, "u.f90");
    EXPECT_TRUE(status == 0 || status == 1 || status == 2) << "byte " << n << ": " << status;
  }
}

}  // namespace
