// A fixture for the intrinsic table: the number subsystems, the kind
// tables, the table itself and the folders' tables are started once; each
// test loads a small source through the real line store inside a PROGRAM
// state, matches one expression from it and reads the pending message that
// matching a reference leaves.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "arith/arith.h"
#include "intrinsics/intrinsics.h"
#include "parse/parse.h"

class IntrinsicTest : public ::testing::Test {
 public:
  zor_state_data bottom{}, unit{};

  static void SetUpTestSuite() {
    static bool started = false;
    if (started) return;
    started = true;
    big_initialize();
    bg_init();
    zor_arith_init_1();
    zor_intrinsic_init_1();
    zor_simplify_init_1();
  }

  void TearDown() override { release(); }

  void release() {
    if (zor_current_ns != nullptr) {
      zor_undo_symbols();
      zor_free_namespace(zor_current_ns);
    }
    zor_current_ns = nullptr;
    zor_state_stack = nullptr;
    zor_scanner_done_1();
  }

  // Loads `text` as a source file named after the test.
  void load(const std::string &text) {
    release();
    const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
    static std::string path;
    path = std::string(testing::TempDir()) + "zor_" + info->test_suite_name() + "_" +
           info->name() + ".f90";
    FILE *f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs((text + "\n").c_str(), f);
    fclose(f);
    zor_init_options();
    zor_source_file = path.c_str();
    zor_scanner_init_1();
    zor_error_init_1();
    ASSERT_EQ(zor_new_file(), SUCCESS);
    zor_symbol_init_2();
    bottom = {};
    bottom.state = COMP_NONE;
    zor_state_stack = &bottom;
    zor_push_state(&unit, COMP_PROGRAM, nullptr);
    zor_buffer_error(1);
  }

  // The text of the pending error ("" when none), which is then cleared.
  std::string pending() {
    zor_error_buf buf;
    zor_push_error(&buf);
    if (!buf.flag) return "";
    std::string all = buf.message;
    size_t p = all.find("Error: ");
    if (p == std::string::npos) return all;
    size_t end = all.find('\n', p);
    return all.substr(p + 7, end == std::string::npos ? std::string::npos : end - p - 7);
  }

  // Loads and matches one expression (owned by the test).
  zor_expr *expr(const std::string &text) {
    load(text);
    zor_expr *e = nullptr;
    EXPECT_EQ(zor_match_expr(&e), MATCH_YES) << text << ": " << pending();
    return e;
  }

  // Matches a reference and resolves it as an intrinsic function with
  // errors shown; the result of the resolution goes to *m.
  zor_expr *call(const std::string &text, match *m) {
    zor_expr *e = expr(text);
    *m = e != nullptr && e->type == EXPR_FUNCTION ? zor_intrinsic_func_interface(e, 1) : MATCH_NO;
    return e;
  }

  // The message of a reference that no entry accepts.
  std::string call_error(const std::string &text) {
    match m;
    zor_expr *e = call(text, &m);
    EXPECT_EQ(m, MATCH_NO) << text;
    zor_free_expr(e);
    return pending();
  }

  // The folded value of a reference, as text: integers in decimal, reals by
  // their shortest text with the kind, characters quoted.
  std::string folded(const std::string &text) {
    match m;
    zor_expr *e = call(text, &m);
    std::string s = m == MATCH_YES ? value(e) : m == MATCH_ERROR ? "<error>" : "<no>";
    zor_free_expr(e);
    return s;
  }

  static std::string value(const zor_expr *e) {
    if (e == nullptr || e->type != EXPR_CONSTANT) return "<not constant>";
    std::string k = "_" + std::to_string(e->ts.kind);
    switch (e->ts.type) {
      case BT_INTEGER: return bi_to_string(big_copy(e->value.integer)) + k;
      case BT_REAL: return bg_to_string(big_copy(e->value.real)) + k;
      case BT_COMPLEX:
        return "(" + bg_to_string(big_copy(e->value.complex.r)) + "," +
               bg_to_string(big_copy(e->value.complex.i)) + ")" + k;
      case BT_LOGICAL: return (e->value.logical ? ".true." : ".false.") + k;
      case BT_CHARACTER:
        return "'" + std::string(e->value.character.string, e->value.character.length) + "'" + k;
      default: return "<bad type>";
    }
  }
};
