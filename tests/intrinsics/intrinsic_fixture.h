// A fixture for the intrinsic table: the expression fixture's loading and
// matching (a small source read through the real line store inside a
// PROGRAM state), with the intrinsic table and the folders' tables started
// once as well.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "intrinsics/intrinsics.h"
#include "../parse/primary_fixture.h"

// A reference and the value it folds to, as IntrinsicTest::value writes it.
struct fold_case {
  const char *call;
  const char *value;
};

class IntrinsicTest : public ExprTest {
 public:
  static void SetUpTestSuite() {
    ExprTest::SetUpTestSuite();
    static bool started = false;
    if (started) return;
    started = true;
    zor_intrinsic_init_1();
    zor_simplify_init_1();
  }

  // Matches a reference and resolves it as an intrinsic function with
  // errors shown; the result of the resolution goes to *m.
  zor_expr *call(const std::string &text, match *m) {
    zor_expr *e = expr(text);
    *m = e != nullptr && e->type == EXPR_FUNCTION ? resolve_call(e) : MATCH_NO;
    return e;
  }

  // Resolves the references among the arguments first, innermost first,
  // and simplifies the arguments, as expression resolution does before it
  // matches a reference; then the reference itself.
  static match resolve_call(zor_expr *e) {
    for (zor_actual_arglist *a = e->value.function.actual; a != nullptr; a = a->next) {
      zor_expr *x = a->type == ARG_ALT_RETURN ? nullptr : a->u.expr;
      if (x == nullptr) continue;
      if (x->type == EXPR_FUNCTION && x->value.function.isym == nullptr &&
          resolve_call(x) != MATCH_YES)
        return MATCH_ERROR;
      if (x->type == EXPR_ARRAY && zor_resolve_array_constructor(x) == FAILURE)
        return MATCH_ERROR;
      if (zor_simplify_expr(x) == FAILURE) return MATCH_ERROR;
    }
    return zor_intrinsic_func_interface(e, 1);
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
    return outcome(e, m);
  }

  // The folded value of reference `e` (freed) whose matching ended in `m`.
  static std::string outcome(zor_expr *e, match m) {
    std::string s = m == MATCH_YES ? value(e) : m == MATCH_ERROR ? "<error>" : "<no>";
    zor_free_expr(e);
    return s;
  }

  // Matches a reference as resolution would see it: each name argument
  // becomes a variable typed by its first letter (b logical, s character,
  // others default integer); the result of the interface goes to *m.
  zor_expr *typed_call(const std::string &text, match *m) {
    zor_expr *e = expr(text);
    for (zor_actual_arglist *a = e->value.function.actual; a != nullptr; a = a->next) {
      zor_expr *x = a->u.expr;
      if (x == nullptr || x->type != EXPR_UNKNOWN || x->symbol == nullptr) continue;
      x->type = EXPR_VARIABLE;
      char first = x->symbol->name[0];
      x->ts = {};
      x->ts.type = first == 'b' ? BT_LOGICAL : first == 's' ? BT_CHARACTER : BT_INTEGER;
      x->ts.kind = first == 'b' ? zor_default_logical_kind() : first == 's' ? 1 : 4;
      x->rank = 0;
    }
    *m = zor_intrinsic_func_interface(e, 1);
    return e;
  }
  // The folded value of such a reference.
  std::string folded_typed(const std::string &text) {
    match m;
    zor_expr *e = typed_call(text, &m);
    return outcome(e, m);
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
