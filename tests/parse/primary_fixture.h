// A fixture for the expression and array matchers: each test loads a small
// source through the real line store and character reader, inside a
// PROGRAM state with a fresh namespace, and reads the pending message that
// a failed match leaves.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "arith/arith.h"
#include "parse/parse.h"
#include "source_fixture.h"

class ExprTest : public SourceTest {
 public:
  static void SetUpTestSuite() {
    static bool started = false;
    if (started) return;
    started = true;
    big_initialize();
    bg_init();
    zor_arith_init_1();
  }

  // Loads `text` (a newline is added) inside a main program, with the
  // options set by `options` applied first; messages are buffered.
  template <typename F>
  void load(const std::string &text, F options) {
    load_source(text + "\n", options);
    enter_program();
  }
  void load(const std::string &text) {
    load(text, [] {});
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

  // Loads `text` and matches one expression; the tree is owned by the test
  // (freed by `done`).
  zor_expr *expr(const std::string &text) {
    load(text);
    zor_expr *e = nullptr;
    EXPECT_EQ(zor_match_expr(&e), MATCH_YES) << text.substr(0, 80) << ": " << pending().substr(0, 200);
    return e;
  }

  // Matches `text` expecting MATCH_ERROR and returns the message.
  std::string expr_error(const std::string &text) {
    load(text);
    zor_expr *e = nullptr;
    match m = zor_match_expr(&e);
    EXPECT_EQ(m, MATCH_ERROR) << text;
    if (m == MATCH_YES) zor_free_expr(e);
    return pending();
  }

  // The decimal value of an INTEGER constant.
  static std::string int_value(const zor_expr *e) {
    if (e == nullptr || e->type != EXPR_CONSTANT || e->ts.type != BT_INTEGER) return "<not int>";
    return bi_to_string(big_copy(e->value.integer));
  }

  // Whether REAL constant `e` holds the value of the decimal `text` in its kind.
  static bool real_equals(const zor_expr *e, const char *text) {
    if (e == nullptr || e->type != EXPR_CONSTANT || e->ts.type != BT_REAL) return false;
    bignum want = bg_from_string(text, zor_get_ff(e->ts.kind));
    return bg_compare_eq(big_copy(e->value.real), want) != 0;
  }

  // The values of a flat INTEGER constructor, comma separated.
  static std::string elements(zor_expr *e) {
    if (e == nullptr || e->type != EXPR_ARRAY) return "<not array>";
    std::string s;
    for (zor_constructor *c = zor_constructor_list(e); c != nullptr; c = c->next) {
      if (!s.empty()) s += ",";
      s += c->iterator != nullptr ? "<iter>" : int_value(c->expr);
    }
    return s;
  }
};
