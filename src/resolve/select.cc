// SELECT CASE.  The statement parser calls the two matchers below for the
// SELECT CASE statement and for each CASE statement of the construct; each
// CASE statement becomes an EXEC_SELECT node whose `case_list` holds its
// ranges in source order.  Resolution then checks the construct as a whole:
// the selector's type and rank, every case value against the selector, and
// the absence of overlapping ranges, which is found by sorting all ranges
// of the construct in a total order and comparing neighbours; the first
// conflict is reported, once.  The sorted order is kept in the `cprev`/`cnext` links of the
// ranges, and an INTEGER construct is brought to one common kind.
//
// A computed GO TO is also an EXEC_SELECT, one without selector; only its
// index is checked here.
#include <algorithm>
#include <cstring>
#include <vector>

#include "arith/arith.h"
#include "intrinsics/intrinsics.h"
#include "parse/parse.h"
#include "resolve/resolve.h"

void zor_free_case_list(zor_case *p) {
  while (p != nullptr) {
    zor_case *next = p->next;
    zor_free_expr(p->low);
    if (p->high != p->low) zor_free_expr(p->high);
    zor_free(p);
    p = next;
  }
}

// Compares two case values by the type of the first: INTEGER values by
// signed value, CHARACTER values blank-padded; LOGICAL values give 0 when
// equal and 1 when they differ.
static int compare_expr(zor_expr *a, zor_expr *b) {
  switch (a->ts.type) {
  case BT_INTEGER:
    return bi_compare(big_copy(a->value.integer), big_copy(b->value.integer));
  case BT_CHARACTER:
    return zor_compare_string(a, b, nullptr);
  case BT_LOGICAL:
    return a->value.logical != b->value.logical ? 1 : 0;
  default:
    zor_internal_error("compare_expr(): Bad expression");
  }
}

// Whether the two bounds of a range can be ordered while matching: constants
// of one type that has an order.  Other bounds are left for resolution to
// reject.
static bool orderable(zor_expr *a, zor_expr *b) {
  return a->type == EXPR_CONSTANT && b->type == EXPR_CONSTANT &&
         a->ts.type == b->ts.type &&
         (a->ts.type == BT_INTEGER || a->ts.type == BT_CHARACTER);
}

// ---------------------------------------------------------------------------
// Matching
// ---------------------------------------------------------------------------

// [construct-name :] SELECT CASE ( expr )
match zor_match_select() {
  const zor_locus old_loc = zor_current_locus;
  match m = zor_match_label();
  if (m == MATCH_ERROR) return m;

  zor_expr *e = nullptr;
  m = zor_match(" select case ( %e )%t", &e);
  if (m != MATCH_YES) {
    zor_current_locus = old_loc;
    return m;
  }
  new_st.type = EXEC_SELECT;
  new_st.expr = e;
  return MATCH_YES;
}

// One range of a CASE statement:  value | value : | : value | value : value
// Never MATCH_NO: a missing value is an error.
static match match_case_selector(zor_case **result) {
  auto *c = static_cast<zor_case *>(zor_getmem(sizeof(zor_case)));
  c->where = zor_current_locus;
  match m;

  if (zor_match_char(':') == MATCH_YES) {
    m = zor_match_init_expr(&c->high);
    if (m == MATCH_NO) goto need_expr;
    if (m == MATCH_ERROR) goto cleanup;
    if (c->high->ts.type == BT_LOGICAL) goto logical_range;
    *result = c;
    return MATCH_YES;
  }

  m = zor_match_init_expr(&c->low);
  if (m == MATCH_NO) goto need_expr;
  if (m == MATCH_ERROR) goto cleanup;

  if (zor_match_char(':') != MATCH_YES) {
    c->high = c->low;
  } else {
    m = zor_match_init_expr(&c->high);
    if (m == MATCH_ERROR) goto cleanup;
    if (m == MATCH_YES && c->high->ts.type == BT_LOGICAL) goto logical_range;
  }
  *result = c;
  return MATCH_YES;

logical_range:
  zor_error("Logical range in CASE statement at %C not allowed");
  goto cleanup;
need_expr:
  zor_error("Expected expression in CASE at %C");
cleanup:
  zor_free_case_list(c);
  return MATCH_ERROR;
}

// The end of a CASE statement, optionally after the construct's name.
// MATCH_NO when neither follows; MATCH_ERROR after reporting a wrong name.
static match match_case_eos() {
  if (zor_match_eos() == MATCH_YES) return MATCH_YES;

  char name[ZOR_MAX_SYMBOL_LEN + 1];
  match m = zor_match_name(name);
  if (m != MATCH_YES) return m;
  const char *block_name = zor_current_block_name();
  if (std::strcmp(name, block_name) != 0) {
    zor_error("Expected case name of '%s' at %L", block_name, &zor_def_locus);
    return MATCH_ERROR;
  }
  return zor_match_eos();
}

// CASE ( range [, range ...] ) [construct-name]  |  CASE DEFAULT [construct-name]
// after the keyword CASE.  The statement is an EXEC_SELECT with the ranges
// in `case_list`; a range that can never be matched is dropped after a
// warning.  Every failure is MATCH_ERROR after reporting, with the ranges
// freed and the statement undone.
match zor_match_case() {
  zor_case *head = nullptr, *tail = nullptr;
  match m;

  if (zor_current_state() != COMP_SELECT) {
    zor_error("Unexpected CASE statement at %C");
    return MATCH_ERROR;
  }

  if (zor_match(" default") == MATCH_YES) {
    m = match_case_eos();
    if (m == MATCH_NO) goto syntax;
    if (m == MATCH_ERROR) goto cleanup;
    head = static_cast<zor_case *>(zor_getmem(sizeof(zor_case)));
    head->where = zor_current_locus;
    new_st.type = EXEC_SELECT;
    new_st.ext.case_list = head;
    return MATCH_YES;
  }

  if (zor_match_char('(') != MATCH_YES) goto syntax;
  for (;;) {
    zor_case *c = nullptr;
    if (match_case_selector(&c) != MATCH_YES) goto cleanup;

    if (c->low != nullptr && c->high != nullptr && c->low != c->high &&
        orderable(c->low, c->high) && compare_expr(c->low, c->high) > 0) {
      zor_warning(117, "Range specification at %C can never be matched");
      zor_free_case_list(c);
    } else {
      if (tail != nullptr)
        tail->next = c;
      else
        head = c;
      tail = c;
    }

    if (zor_match_char(')') == MATCH_YES) break;
    if (zor_match_char(',') != MATCH_YES) goto syntax;
  }

  m = match_case_eos();
  if (m == MATCH_NO) goto syntax;
  if (m == MATCH_ERROR) goto cleanup;

  new_st.type = EXEC_SELECT;
  new_st.ext.case_list = head;
  return MATCH_YES;

syntax:
  zor_error("Syntax error in CASE-specification at %C");
cleanup:
  zor_free_case_list(head);
  zor_undo_statement();
  return MATCH_ERROR;
}

// ---------------------------------------------------------------------------
// Resolution
// ---------------------------------------------------------------------------

// A case value (none is accepted) against the selector `sel`.  INTEGER and
// LOGICAL values may be of another kind than the selector, but an INTEGER
// value must fit the selector's kind.
static zor_try check_case_expr(zor_expr *e, zor_expr *sel) {
  if (e == nullptr) return SUCCESS;

  if (e->type != EXPR_CONSTANT) {
    zor_error("Expression in CASE statement at %L must be a constant",
              &e->where);
    return FAILURE;
  }
  if (e->ts.type != sel->ts.type) {
    zor_error("Expression in CASE statement at %L must be of type %s",
              &e->where, zor_basic_typename(sel->ts.type));
    return FAILURE;
  }
  if (e->ts.type == BT_CHARACTER && e->ts.kind != sel->ts.kind) {
    zor_error("Expression in CASE statement at %L must be kind %d", &e->where,
              sel->ts.kind);
    return FAILURE;
  }
  if (e->rank != 0) {
    zor_error("Expression in CASE statement at %L must be scalar", &e->where);
    return FAILURE;
  }
  if (e->ts.type == BT_INTEGER) {
    const int kind = e->ts.kind;
    e->ts.kind = sel->ts.kind;
    const int out_of_range = zor_range_check(e);
    e->ts.kind = kind;
    if (out_of_range) {
      zor_error("Integer overflow in CASE statement at %L", &e->where);
      return FAILURE;
    }
  }
  return SUCCESS;
}

// The order of two case values of one type: INTEGER by signed value,
// CHARACTER blank-padded, LOGICAL with .false. before .true.
static int order_values(zor_expr *a, zor_expr *b) {
  if (a->ts.type == BT_LOGICAL)
    return (a->value.logical != 0) - (b->value.logical != 0);
  const int c = compare_expr(a, b);
  return (c > 0) - (c < 0);
}

// One range of the construct with its place in the source.
struct case_item {
  zor_case *c;
  size_t source;  // index in source order
};

// A total order of the ranges: DEFAULT first, then by low bound (an absent
// low first), then by high bound (an absent high last), then by source
// position.  In this order a range that meets any later range also meets
// the one right after it, so checking neighbours finds every conflict.
static bool case_before(const case_item &x, const case_item &y) {
  zor_case *a = x.c, *b = y.c;
  const bool a_default = a->low == nullptr && a->high == nullptr;
  const bool b_default = b->low == nullptr && b->high == nullptr;
  if (a_default != b_default) return a_default;
  if (!a_default) {
    if ((a->low == nullptr) != (b->low == nullptr)) return a->low == nullptr;
    if (a->low != nullptr) {
      const int c = order_values(a->low, b->low);
      if (c != 0) return c < 0;
    }
    if ((a->high == nullptr) != (b->high == nullptr)) return b->high == nullptr;
    if (a->high != nullptr) {
      const int c = order_values(a->high, b->high);
      if (c != 0) return c < 0;
    }
  }
  return x.source < y.source;
}

// The message for two neighbours `a` before `b` in the sorted order that
// conflict, or none when they do not.
static const char *conflict_between(zor_case *a, zor_case *b) {
  const bool a_default = a->low == nullptr && a->high == nullptr;
  const bool b_default = b->low == nullptr && b->high == nullptr;
  if (a_default || b_default)
    return a_default && b_default ? "Duplicate CASE DEFAULT at %L and %L" : nullptr;
  if ((a->high == nullptr && b->high == nullptr) ||
      (a->low == nullptr && b->low == nullptr))
    return "Unbounded CASEs conflict at %L and %L";
  // `b` begins at or above `a`'s low bound: they meet unless `b` begins
  // above `a`'s high bound.
  if (a->high == nullptr || b->low == nullptr || order_values(b->low, a->high) <= 0)
    return "CASEs at %L and %L overlap";
  return nullptr;
}

// Sorts the ranges and reports the first conflict between neighbours,
// naming the two ranges in source order.  FAILURE after reporting.
static zor_try sort_cases(std::vector<case_item> &items) {
  std::sort(items.begin(), items.end(), case_before);
  for (size_t i = 0; i + 1 < items.size(); i++) {
    const case_item &p = items[i], &q = items[i + 1];
    const char *message = conflict_between(p.c, q.c);
    if (message == nullptr) continue;
    const bool in_order = p.source < q.source;
    zor_error(message, &(in_order ? p : q).c->where, &(in_order ? q : p).c->where);
    return FAILURE;
  }
  return SUCCESS;
}

// Brings an INTEGER selector and every bound to the largest kind among
// them, at least the default INTEGER kind.  The bounds keep their values.
static void integer_select(zor_expr *sel, const std::vector<zor_case *> &ranges) {
  int kind = sel->ts.kind;
  for (zor_case *c : ranges) {
    if (c->low != nullptr && c->low->ts.kind > kind) kind = c->low->ts.kind;
    if (c->high != nullptr && c->high->ts.kind > kind) kind = c->high->ts.kind;
  }
  const int default_kind = zor_default_integer_kind(1);
  if (kind < default_kind) kind = default_kind;

  if (kind != sel->ts.kind) {
    zor_typespec ts{};
    ts.type = BT_INTEGER;
    ts.kind = kind;
    (void)zor_convert_type(sel, &ts, 0);
  }
  for (zor_case *c : ranges) {
    if (c->low != nullptr) c->low->ts.kind = kind;
    if (c->high != nullptr) c->high->ts.kind = kind;
  }
}

// Whether the selector is NULL(): a null pointer, or a reference to the
// intrinsic NULL that has not been replaced by one yet.
static bool null_selector(zor_expr *e) {
  if (e->type == EXPR_NULL) return true;
  if (e->type != EXPR_FUNCTION || e->value.function.pointer != nullptr) return false;
  if (e->value.function.isym != nullptr) return e->value.function.isym->id == ZOR_ISYM_NULL;
  zor_symbol *sym = e->symbol;
  const char *name = e->value.function.name != nullptr ? e->value.function.name
                     : sym != nullptr                  ? sym->name
                                                       : nullptr;
  if (name == nullptr || strcmp(name, "null") != 0) return false;
  // A function of the user's that is named NULL is no null pointer.
  return sym == nullptr ||
         (!sym->attr.external && !sym->attr.dummy && !sym->attr.use_assoc &&
          sym->attr.if_source == IFSRC_UNKNOWN &&
          (sym->attr.proc == PROC_UNKNOWN || sym->attr.proc == PROC_INTRINSIC));
}

// Whether the type and rank of `e` are known, so that it can be judged as
// a selector or an index.  A function reference keeps an unknown type and
// rank until expressions are fully resolved.
static bool settled(zor_expr *e) { return e->ts.type != BT_UNKNOWN && e->rank >= 0; }

zor_try zor_resolve_select(zor_code *code) {
  if (code->expr == nullptr) {
    zor_expr *index = code->expr2;
    if (index != nullptr &&
        ((index->ts.type != BT_UNKNOWN && index->ts.type != BT_INTEGER) || index->rank > 0)) {
      zor_error("Selection expression in COMPUTED GOTO statement at %L must "
                "be a scalar integer expression",
                &index->where);
      return FAILURE;
    }
    return SUCCESS;
  }

  zor_expr *sel = code->expr;
  if (null_selector(sel)) {
    zor_error("Can't SELECT on a NULL pointer at %L", &sel->where);
    return FAILURE;
  }
  if (sel->ts.type == BT_REAL || sel->ts.type == BT_COMPLEX ||
      sel->ts.type == BT_DERIVED) {
    zor_error("Argument of SELECT statement at %L cannot be %s", &sel->where,
              zor_typename(&sel->ts));
    return FAILURE;
  }
  if (sel->rank > 0) {
    zor_error("Argument of SELECT statement at %L must be a scalar expression",
              &sel->where);
    return FAILURE;
  }
  // The case values are judged against the selector's type once it is
  // known.
  if (!settled(sel)) return SUCCESS;

  std::vector<zor_case *> ranges;
  for (zor_code *b = code->block; b != nullptr; b = b->block) {
    for (zor_case *c = b->ext.case_list; c != nullptr; c = c->next) {
      if (check_case_expr(c->low, sel) == FAILURE) return FAILURE;
      if (c->high != c->low && check_case_expr(c->high, sel) == FAILURE)
        return FAILURE;
      if (sel->ts.type == BT_LOGICAL &&
          (c->low == nullptr) != (c->high == nullptr)) {
        zor_expr *bound = c->low != nullptr ? c->low : c->high;
        zor_error("Logical range in CASE statement at %L is not allowed",
                  &bound->where);
        return FAILURE;
      }
      ranges.push_back(c);
    }
  }
  if (ranges.empty()) return SUCCESS;

  std::vector<case_item> items(ranges.size());
  for (size_t i = 0; i < ranges.size(); i++) items[i] = {ranges[i], i};
  if (sort_cases(items) == FAILURE) return FAILURE;
  for (size_t i = 0; i < items.size(); i++) ranges[i] = items[i].c;

  if (sel->ts.type == BT_INTEGER) integer_select(sel, ranges);

  for (size_t i = 0; i < ranges.size(); i++) {
    ranges[i]->cprev = i > 0 ? ranges[i - 1] : nullptr;
    ranges[i]->cnext = i + 1 < ranges.size() ? ranges[i + 1] : nullptr;
  }
  return SUCCESS;
}
