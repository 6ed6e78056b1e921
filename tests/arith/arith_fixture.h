// A fresh run for each constant-arithmetic test: big numbers (checked at
// level 3, so leaks show), the kind tables, diagnostics unbuffered, a
// first namespace, and one stored source line that positions point into.
// Numbers left started by earlier tests of the same program are released
// first.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "driver/driver.h"
#include "parse/parse.h"
#include "source/source.h"
#include "tree/tree.h"
#include "source_fixture.h"

class ArithTest : public ::testing::Test {
 public:
  one_line_source source;
  zor_state_data bottom{};
  int baseline = 0;

  void SetUp() override {
    zor_init_options();
    // Numbers left started by earlier tests of the program are released.
    zor_expr_done_1();
    zor_arith_done_1();
    bg_done();
    big_terminate();
    big_initialize();
    big_set_check_level(3);
    bg_init();
    zor_error_init_1();
    zor_buffer_error(0);
    zor_arith_init_1();
    baseline = big_active_count();
    zor_current_form = FORM_FREE;
    source.set("      x = 1 + 2                                        ");
    zor_current_locus = at(6);
    open_first_namespace(&bottom);
  }

  void TearDown() override {
    close_first_namespace();
    zor_expr_done_1();
    EXPECT_EQ(big_active_count(), baseline) << "un-freed numbers";
    zor_arith_done_1();
    bg_done();
    big_terminate();
    source.release();
    zor_options_done();
  }

  zor_locus at(int column0) { return source.at(column0); }

  // Runs f and returns the numbers of the warnings it printed (0 for an
  // error), in order.
  template <typename F>
  std::vector<int> diagnostics(F f, std::string *text = nullptr) {
    testing::internal::CaptureStderr();
    f();
    std::string all = testing::internal::GetCapturedStderr();
    if (text != nullptr) *text = all;
    std::vector<int> out;
    size_t pos = 0;
    while ((pos = all.find('\n', pos)) != std::string::npos) {
      pos++;
      if (all.compare(pos, 9, "Warning (") == 0) out.push_back(atoi(all.c_str() + pos + 9));
      else if (all.compare(pos, 7, "Error: ") == 0) out.push_back(0);
    }
    if (all.compare(0, 9, "Warning (") == 0) out.insert(out.begin(), atoi(all.c_str() + 9));
    if (all.compare(0, 7, "Error: ") == 0) out.insert(out.begin(), 0);
    return out;
  }

  zor_expr *integer(const char *text, int kind) {
    zor_locus w = at(10);
    return zor_convert_integer(text, kind, 10, &w);
  }
  zor_expr *integer(long long v, int kind) { return integer(std::to_string(v).c_str(), kind); }

  zor_expr *real(const unsigned char *image, int kind) {
    zor_locus w = at(10);
    zor_expr *e = zor_constant_result(BT_REAL, kind, &w);
    e->value.real = big_permanent(zor_unpack_real(image, zor_get_ff(kind)));
    return e;
  }

  zor_expr *string(const char *s) {
    zor_locus w = at(10);
    zor_expr *e = zor_constant_result(BT_CHARACTER, 1, &w);
    e->value.character.length = static_cast<int>(strlen(s));
    e->value.character.string = static_cast<char *>(zor_getmem(strlen(s) + 1));
    memcpy(e->value.character.string, s, strlen(s) + 1);
    return e;
  }

  zor_expr *logical(int v, int kind) {
    zor_locus w = at(10);
    zor_expr *e = zor_constant_result(BT_LOGICAL, kind, &w);
    e->value.logical = v;
    return e;
  }

  // A rank-1 constructor of the elements (consumed).
  zor_expr *array(std::vector<zor_expr *> elements) {
    zor_expr *a = zor_get_expr();
    a->type = EXPR_ARRAY;
    a->rank = 1;
    a->where = at(8);
    zor_constructor **tail = &a->value.constructor.c;
    for (zor_expr *e : elements) {
      auto *c = static_cast<zor_constructor *>(zor_getmem(sizeof(zor_constructor)));
      c->expr = e;
      c->where = e->where;
      *tail = c;
      tail = &c->next;
      a->ts = e->ts;
    }
    return a;
  }

  static std::string value(zor_expr *e) {
    EXPECT_EQ(e->type, EXPR_CONSTANT);
    return bi_to_string(big_copy(e->value.integer));
  }
};
