// A fixture for the diagnostics tests: hand-built files and stored lines
// to point positions into, freed after each test, with the message state
// cleared around it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "source/source.h"

inline zor_locus at(zor_linebuf *lb, int offset) {
  return zor_locus{lb->line + offset, lb, offset + 1};
}

class MessageFixture : public ::testing::Test {
 protected:
  std::vector<void *> records;  // hand-built files and lines, freed after

  zor_file *make_file(const char *name, zor_file *included_by = nullptr,
                      int inclusion_line = 0) {
    auto *f = static_cast<zor_file *>(zor_getmem(sizeof(zor_file)));
    records.push_back(f);
    f->filename = name;
    f->included_by = included_by;
    f->up = included_by;
    f->inclusion_line = inclusion_line;
    return f;
  }

  zor_linebuf *make_line(zor_file *file, int linenum, const std::string &text,
                         int widened_tab = 0) {
    auto *lb = static_cast<zor_linebuf *>(
        zor_getmem(sizeof(zor_linebuf) + text.size() + 1));
    records.push_back(lb);
    lb->linenum = linenum;
    lb->file = file;
    lb->name = file->filename;
    lb->widened_tab = widened_tab;
    memcpy(lb->line, text.c_str(), text.size() + 1);
    return lb;
  }

  void SetUp() override {
    zor_error_init_1();
    zor_clear_error();
    zor_clear_warning();
  }
  void TearDown() override {
    for (void *p : records) zor_free(p);
    records.clear();
    zor_buffer_error(0);
    zor_clear_error();
    zor_clear_warning();
  }
};
