// SELECT CASE.  The statement parser calls the two matchers below for the
// SELECT CASE statement and for each CASE statement of the construct; each
// CASE statement becomes an EXEC_SELECT node whose `case_list` holds its
// ranges in source order.  Resolution then checks the construct as a whole:
// the selector's type and rank, every case value against the selector, and
// the absence of overlapping ranges, which is found by sorting all ranges
// of the construct with a comparison that reports the first conflict it
// meets.  The sorted order is kept in the `cprev`/`cnext` links of the
// ranges, and an INTEGER construct is brought to one common kind.
//
// A computed GO TO is also an EXEC_SELECT, one without selector; only its
// index is checked here.
#include <cstring>
#include <vector>

#include "arith/arith.h"
#include "intrinsics/intrinsics.h"
#include "parse/parse.h"
#include "resolve/resolve.h"

// Set once the range sort has reported a conflict; later conflicts of the
// same sort stay silent.
static bool overlap;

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
    return bi_compare(a->value.integer, b->value.integer);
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

// Reports a conflict between the ranges `a` and `b` unless one was already
// reported; a conflicting pair sorts as if `a` came after `b`.
static int conflict(const char *message, zor_case *a, zor_case *b) {
  if (!overlap) {
    zor_error(message, &a->where, &b->where);
    overlap = true;
  }
  return 1;
}

// Orders range `a` against range `b`: negative when `a` lies below `b`,
// positive when above; ranges that meet are a conflict.
static int compare_case(zor_case *a, zor_case *b) {
  const bool a_default = a->low == nullptr && a->high == nullptr;
  const bool b_default = b->low == nullptr && b->high == nullptr;

  if (a_default) {
    if (b_default)
      return conflict("Duplicate CASE DEFAULT at %L and %L", a, b);
    return -1;
  }
  if (b_default) return 1;

  if ((a->high == nullptr && b->high == nullptr) ||
      (a->low == nullptr && b->low == nullptr))
    return conflict("Unbounded CASEs conflict at %L and %L", a, b);

  const char *overlaps = "CASEs at %L and %L overlap";
  if (a->high == nullptr && b->low == nullptr)
    return compare_expr(a->low, b->high) > 0 ? 1 : conflict(overlaps, a, b);
  if (a->low == nullptr)
    return compare_expr(a->high, b->low) < 0 ? -1 : conflict(overlaps, a, b);
  if (a->high == nullptr)
    return compare_expr(a->low, b->high) > 0 ? 1 : conflict(overlaps, a, b);
  if (b->low == nullptr)
    return compare_expr(a->low, b->high) > 0 ? 1 : conflict(overlaps, a, b);
  if (b->high == nullptr)
    return compare_expr(a->high, b->low) < 0 ? -1 : conflict(overlaps, a, b);

  const int s1 = compare_expr(a->high, b->low);
  const int s2 = compare_expr(a->low, b->high);
  if (s1 != 0 && s1 == s2) return s1;
  return conflict(overlaps, a, b);
}

// Sorts `v[0 .. n)` by compare_case, using `tmp` (n slots) as scratch.  A
// top-down merge sort that takes from the left run on ties: the order is
// stable, the sequence of comparisons is fixed, and a comparison that is
// not a consistent order (as after a conflict) cannot take it outside the
// array.
static void sort_cases(zor_case **v, zor_case **tmp, size_t n) {
  if (n <= 1) return;
  size_t n1 = n / 2, n2 = n - n1;
  zor_case **b1 = v, **b2 = v + n1;
  sort_cases(b1, tmp, n1);
  sort_cases(b2, tmp, n2);

  size_t k = 0;
  while (n1 > 0 && n2 > 0) {
    if (compare_case(*b1, *b2) <= 0) {
      tmp[k++] = *b1++;
      --n1;
    } else {
      tmp[k++] = *b2++;
      --n2;
    }
  }
  while (n1 > 0) {
    tmp[k++] = *b1++;
    --n1;
  }
  // What is left of the right run is already in place.
  for (size_t i = 0; i < k; i++) v[i] = tmp[i];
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

// A LOGICAL construct has at most one CASE for each value.  The range sort
// cannot tell, as LOGICAL values have no order: a repeated value is found
// here, whatever the order of the other ranges and of CASE DEFAULT.
static zor_try logical_repeats(const std::vector<zor_case *> &ranges) {
  zor_case *seen[2] = {nullptr, nullptr};
  for (zor_case *c : ranges) {
    if (c->low == nullptr || c->low->type != EXPR_CONSTANT) continue;
    zor_case *&first = seen[c->low->value.logical != 0];
    if (first != nullptr) {
      (void)conflict("CASEs at %L and %L overlap", first, c);
      return FAILURE;
    }
    first = c;
  }
  return SUCCESS;
}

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

  overlap = false;
  if (sel->ts.type == BT_LOGICAL && logical_repeats(ranges) == FAILURE) return FAILURE;
  std::vector<zor_case *> scratch(ranges.size());
  sort_cases(ranges.data(), scratch.data(), ranges.size());
  if (overlap) return FAILURE;

  if (sel->ts.type == BT_INTEGER) integer_select(sel, ranges);

  for (size_t i = 0; i < ranges.size(); i++) {
    ranges[i]->cprev = i > 0 ? ranges[i - 1] : nullptr;
    ranges[i]->cnext = i + 1 < ranges.size() ? ranges[i + 1] : nullptr;
  }
  return SUCCESS;
}
