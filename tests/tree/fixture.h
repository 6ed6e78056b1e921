// A fresh symbol table for each test: options at their defaults, a first
// namespace, a state stack holding only its bottom record, and one stored
// source line that every position of the test points into.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "arith/arith.h"
#include "driver/driver.h"
#include "parse/parse.h"
#include "source/source.h"
#include "tree/tree.h"
#include "source_fixture.h"

class SymbolTest : public ::testing::Test {
 protected:
  one_line_source source;
  zor_state_data bottom{};

  // Puts `text` in the one stored line and the reading position at its start.
  void set_source(const std::string &text) {
    source.set(text);
    zor_current_locus = at(0);
    zor_def_locus = zor_current_locus;
  }

  zor_locus at(int column0) { return source.at(column0); }

  void SetUp() override {
    zor_init_options();
    big_initialize();
    bg_init();
    zor_error_init_1();
    zor_buffer_error(0);
    zor_arith_init_1();
    zor_current_form = FORM_FREE;
    set_source("      x = 1                                        ");
    open_first_namespace(&bottom);
  }

  void TearDown() override {
    close_first_namespace();
    source.release();
    zor_arith_done_1();
    zor_options_done();
    bg_done();
    big_terminate();
  }

  // Runs `f` and returns the text of the messages it printed, each as
  // "Error: ..." lines joined by newlines (the source display left out).
  template <typename F>
  std::string messages(F f) {
    testing::internal::CaptureStderr();
    f();
    std::string all = testing::internal::GetCapturedStderr();
    std::string out;
    size_t pos = 0;
    while (pos < all.size()) {
      size_t end = all.find('\n', pos);
      if (end == std::string::npos) end = all.size();
      std::string l = all.substr(pos, end - pos);
      if (l.rfind("Error: ", 0) == 0 || l.rfind("Warning", 0) == 0 ||
          l.rfind("Internal", 0) == 0) {
        if (!out.empty()) out += '\n';
        out += l;
      }
      pos = end + 1;
    }
    return out;
  }
};
