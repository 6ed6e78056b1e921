// The start-up that unit tests share.  read_source_text: a source file
// written and read into the line store.  open_first_namespace and
// close_first_namespace: a first namespace and its release.  SourceTest:
// a source given as a string goes through the real line store and
// character reader, and the parser's state stack holds a main program's
// state in a fresh first namespace.  one_line_source: a single stored line
// built by hand, for tests that only need positions to point into a line
// of a file "t.f90".
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "parse/parse.h"

// Writes `text` to the file at `path` and reads that file into a fresh
// line store as the source file (the line store of an earlier load is
// released).  The options must be set first: they decide the source form.
inline void read_source_text(const char *path, const std::string &text) {
  FILE *f = fopen(path, "w");
  ASSERT_NE(f, nullptr);
  fputs(text.c_str(), f);
  fclose(f);
  zor_scanner_done_1();
  zor_source_file = path;
  zor_scanner_init_1();
  ASSERT_EQ(zor_new_file(), SUCCESS);
}

// A first namespace above a state stack that holds only `bottom`; and its
// release, with the symbols a statement left uncommitted and the global
// symbols.
inline void open_first_namespace(zor_state_data *bottom) {
  bottom->state = COMP_NONE;
  zor_state_stack = bottom;
  zor_symbol_init_2();
}
inline void close_first_namespace() {
  zor_undo_symbols();
  zor_free_namespace(zor_current_ns);
  zor_current_ns = nullptr;
  zor_state_stack = nullptr;
  zor_free_global_symbols();
}

class SourceTest : public ::testing::Test {
 public:
  zor_state_data bottom{}, unit{};

  void TearDown() override { release(); }

  // Frees the namespace (with the symbols its statement left uncommitted),
  // the state stack and the line store of the last load.
  void release() {
    if (zor_current_ns != nullptr) {
      zor_undo_symbols();
      zor_free_namespace(zor_current_ns);
    }
    zor_current_ns = nullptr;
    zor_state_stack = nullptr;
    zor_scanner_done_1();
  }

  // Loads `text` as the source file, after the options are reset and then
  // changed by `options`, and makes a first namespace; messages are
  // buffered when `buffer` is set.  The file is named after the running
  // test and the process, so that tests run in parallel (or the same test
  // in another build tree) never share it, and it is removed at once: the
  // line store holds the whole source.
  template <typename F>
  void load_source(const std::string &text, F options, const char *extension = ".f90",
                   int buffer = 1) {
    release();
    const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
    static std::string path;
    path = std::string(testing::TempDir()) + "zor_" + std::to_string(getpid()) + "_" +
           info->test_suite_name() + "_" + info->name() + extension;
    zor_init_options();
    options();
    zor_error_init_1();
    read_source_text(path.c_str(), text);
    std::remove(path.c_str());
    if (HasFatalFailure()) return;
    zor_symbol_init_2();
    zor_buffer_error(buffer);
  }
  void load_source(const std::string &text, const char *extension = ".f90") {
    load_source(text, [] {}, extension);
  }

  // Puts a main program's state above the bottom of the state stack.
  void enter_program() {
    bottom = {};
    bottom.state = COMP_NONE;
    zor_state_stack = &bottom;
    zor_push_state(&unit, COMP_PROGRAM, nullptr);
  }

  // The text left on the current line.
  static std::string rest() {
    std::string s;
    for (int c = zor_next_char(); c != '\n'; c = zor_next_char()) s += static_cast<char>(c);
    return s;
  }
};

struct one_line_source {
  zor_file file{};
  zor_linebuf *line = nullptr;

  // Makes `text` the stored line (replacing the previous one).
  void set(const std::string &text) {
    file.filename = "t.f90";
    zor_free(line);
    line = static_cast<zor_linebuf *>(zor_getmem(sizeof(zor_linebuf) + text.size() + 1));
    line->linenum = 1;
    line->file = &file;
    line->name = file.filename;
    memcpy(line->line, text.c_str(), text.size() + 1);
  }
  void release() {
    zor_free(line);
    line = nullptr;
  }
  // The position of 0-based column `column0` of the line.
  zor_locus at(int column0) const { return zor_locus{line->line + column0, line, column0 + 1}; }
};
