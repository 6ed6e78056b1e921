// Operator expressions, read by recursive descent over the precedence
// levels, from the loosest binding (defined binary operators) to the
// tightest (primaries).  Intrinsic operators are handed to the constant
// arithmetic, which builds the node or folds it at once when the operands
// are constants; defined operators are built here as INTRINSIC_USER nodes.
//
// Two limits keep every later recursive walk over the tree within the
// stack: expressions nest at most ZOR_MAX_EXPR_DEPTH deep (parentheses,
// arguments, subscripts, constructors), and one expression holds at most
// ZOR_MAX_EXPR_OPERATORS operator nodes that could not be folded.  Going
// beyond either is a fatal error.

#include "parse/parse.h"

#include <cstring>

#include "arith/arith.h"

// Where the last intrinsic operator looked at starts.
static zor_locus operator_locus;

// Nesting of zor_match_expr and of constructor lists being read, and the
// operator nodes built for the outermost expression being read.
static int expr_depth;
static int operator_count;

void zor_enter_expr() {
  if (expr_depth >= ZOR_MAX_EXPR_DEPTH)
    zor_fatal_error("Expression nested more than %d deep at %C", ZOR_MAX_EXPR_DEPTH);
  if (expr_depth++ == 0) operator_count = 0;
}

void zor_leave_expr() { expr_depth--; }

// Counts a node built by an operator, once the routine made one.
static void count_operator(zor_expr *e) {
  if (e == nullptr || e->type != EXPR_OP) return;
  if (++operator_count > ZOR_MAX_EXPR_OPERATORS)
    zor_fatal_error("Expression at %L has more than %d operators", &e->where,
                    ZOR_MAX_EXPR_OPERATORS);
}

// The intrinsic operator read last, by the position it was read from, so
// that the levels asking in turn whether their operator follows read the
// text once.
static struct {
  const char *from;            // the position read from; none: empty
  zor_locus start, end;        // the operator (after blanks) and past it
  bool found;
  zor_intrinsic_op op;
} operator_read;

void zor_matchexp_reset() {
  operator_locus = zor_locus{};
  expr_depth = operator_count = 0;
  operator_read = {};
}

// Reads an intrinsic operator after optional blanks into *op; the position
// is left after it, or (MATCH_NO) where it was.  `operator_locus` is set to
// where the operator starts.
static match read_operator(zor_intrinsic_op *op) {
  zor_locus old_loc = zor_current_locus;
  if (operator_read.from == nullptr || operator_read.from != old_loc.nextc) {
    zor_gobble_whitespace();
    operator_read.start = zor_current_locus;
    operator_read.found = zor_match_intrinsic_op(&operator_read.op) == MATCH_YES;
    operator_read.end = zor_current_locus;
    operator_read.from = old_loc.nextc;
  }
  operator_locus = operator_read.start;
  if (!operator_read.found) {
    zor_current_locus = old_loc;
    return MATCH_NO;
  }
  *op = operator_read.op;
  zor_current_locus = operator_read.end;
  return MATCH_YES;
}

// An intrinsic operator after optional blanks; MATCH_NO with the position
// back when the operator found is not `op`.
static match next_operator(zor_intrinsic_op op) {
  zor_locus old_loc = zor_current_locus;
  zor_intrinsic_op found;
  if (read_operator(&found) == MATCH_YES && found == op) return MATCH_YES;
  zor_current_locus = old_loc;
  return MATCH_NO;
}

// ---------------------------------------------------------------------------
// Defined operators
// ---------------------------------------------------------------------------

static const char *const reserved_operator_names[] = {
    "and", "or", "not", "eqv", "neqv", "eq", "ne", "ge", "le", "lt", "gt", nullptr,
};

match zor_match_defined_op_name(char *result, int error_flag) {
  zor_locus old_loc = zor_current_locus;
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  if (zor_match(" . %n .", name) != MATCH_YES) {
    zor_current_locus = old_loc;
    return MATCH_NO;
  }
  zor_locus where = zor_def_locus;
  if (!error_flag && (strcmp(name, "true") == 0 || strcmp(name, "false") == 0)) {
    zor_current_locus = old_loc;
    return MATCH_NO;
  }
  bool reserved = strcmp(name, "true") == 0 || strcmp(name, "false") == 0;
  for (const char *const *p = reserved_operator_names; *p != nullptr; p++)
    if (strcmp(name, *p) == 0) reserved = true;
  if (reserved) {
    zor_error("The name '%s' cannot be used as a defined operator at %L", name, &where);
    zor_current_locus = old_loc;
    return MATCH_ERROR;
  }
  for (const char *p = name; *p != '\0'; p++) {
    if (!zor_uopchar(static_cast<unsigned char>(*p))) {
      zor_error("Bad character '%c' in OPERATOR name at %L", *p, &where);
      zor_current_locus = old_loc;
      return MATCH_ERROR;
    }
  }
  strcpy(result, name);
  return MATCH_YES;
}

// A defined operator, its user-operator record stored in *uop.
static match match_defined_operator(zor_user_op **uop) {
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  match m = zor_match_defined_op_name(name, 0);
  if (m == MATCH_YES) *uop = zor_get_uop(name);
  return m;
}

// A defined-operator node; `op2` none for the one-operand form.
static zor_expr *build_user_node(zor_user_op *uop, zor_expr *op1, zor_expr *op2,
                                 const zor_locus *where) {
  zor_expr *e = zor_get_expr();
  e->type = EXPR_OP;
  e->value.op.operator_ = INTRINSIC_USER;
  e->value.op.uop = uop;
  e->value.op.op1 = op1;
  e->value.op.op2 = op2;
  e->where = *where;
  count_operator(e);
  return e;
}

// ---------------------------------------------------------------------------
// Primaries and level 1
// ---------------------------------------------------------------------------

// literal | array-constructor | name-with-suffixes | ( expr )
static match match_primary(zor_expr **result) {
  match m = zor_match_literal_constant(result, 0);
  if (m != MATCH_NO) return m;
  m = zor_match_array_constructor(result);
  if (m != MATCH_NO) return m;
  m = zor_match_rvalue(result);
  if (m != MATCH_NO) return m;

  zor_locus old_loc = zor_current_locus;
  if (zor_match_char('(') != MATCH_YES) return MATCH_NO;
  zor_expr *inner;
  m = zor_match_expr(&inner);
  if (m == MATCH_NO) {
    zor_error("Syntax error in expression at %C");
    zor_current_locus = old_loc;
    return MATCH_ERROR;
  }
  if (m == MATCH_ERROR) return m;
  if (zor_match_char(')') != MATCH_YES) {
    zor_error("Expected a right parenthesis in expression at %C");
    zor_free_expr(inner);
    zor_current_locus = old_loc;
    return MATCH_ERROR;
  }
  if (inner->type == EXPR_VARIABLE) {
    zor_expr *e = zor_get_expr();
    e->type = EXPR_OP;
    e->value.op.operator_ = INTRINSIC_PAREN;
    e->value.op.op1 = inner;
    e->ts = inner->ts;
    e->rank = inner->rank;
    e->where = inner->where;
    inner = e;
  }
  *result = inner;
  return MATCH_YES;
}

// [ defined-op ] primary
static match match_level_1(zor_expr **result) {
  zor_locus old_loc = zor_current_locus;
  zor_gobble_whitespace();
  zor_locus where = zor_current_locus;
  zor_user_op *uop = nullptr;
  match m = match_defined_operator(&uop);
  if (m == MATCH_ERROR) return m;
  zor_expr *e;
  match p = match_primary(&e);
  if (p != MATCH_YES) {
    if (m == MATCH_YES && p == MATCH_NO) {
      zor_error("Syntax error in expression at %C");
      return MATCH_ERROR;
    }
    if (p == MATCH_NO) zor_current_locus = old_loc;
    return p;
  }
  if (m == MATCH_YES) e = build_user_node(uop, e, nullptr, &where);
  *result = e;
  return MATCH_YES;
}

// ---------------------------------------------------------------------------
// Arithmetic levels
// ---------------------------------------------------------------------------

// Applies the node-building routine `fn` to the operands and gives the
// result the operator's position.  MATCH_ERROR when the routine reported.
static match apply(zor_expr *(*fn)(zor_expr *, zor_expr *), zor_expr *a, zor_expr *b,
                   const zor_locus *where, zor_expr **result) {
  zor_expr *e = fn(a, b);
  if (e == nullptr) return MATCH_ERROR;
  e->where = *where;
  count_operator(e);
  *result = e;
  return MATCH_YES;
}

static match apply1(zor_expr *(*fn)(zor_expr *), zor_expr *a, const zor_locus *where,
                    zor_expr **result) {
  zor_expr *e = fn(a);
  if (e == nullptr) return MATCH_ERROR;
  e->where = *where;
  count_operator(e);
  *result = e;
  return MATCH_YES;
}

// level-1 [ ** mult-operand ], right-associative
static match match_mult_operand(zor_expr **result) {
  zor_expr *base;
  match m = match_level_1(&base);
  if (m != MATCH_YES) return m;
  if (next_operator(INTRINSIC_POWER) != MATCH_YES) {
    *result = base;
    return MATCH_YES;
  }
  zor_locus where = operator_locus;
  zor_expr *exponent;
  zor_enter_expr();
  m = match_mult_operand(&exponent);
  zor_leave_expr();
  if (m != MATCH_YES) {
    if (m == MATCH_NO) zor_error("Expected exponent in expression at %C");
    zor_free_expr(base);
    return MATCH_ERROR;
  }
  return apply(zor_power, base, exponent, &where, result);
}

// mult-operand { (* | /) mult-operand }
static match match_add_operand(zor_expr **result) {
  zor_expr *all;
  match m = match_mult_operand(&all);
  if (m != MATCH_YES) return m;
  for (;;) {
    zor_locus before = zor_current_locus;
    zor_intrinsic_op op;
    if (next_operator(INTRINSIC_TIMES) == MATCH_YES) {
      op = INTRINSIC_TIMES;
    } else if (next_operator(INTRINSIC_DIVIDE) == MATCH_YES) {
      op = INTRINSIC_DIVIDE;
    } else {
      break;
    }
    zor_locus where = operator_locus;
    zor_expr *e;
    m = match_mult_operand(&e);
    if (m == MATCH_NO) {
      // The operator is given back and the expression ends before it.
      zor_current_locus = before;
      break;
    }
    if (m == MATCH_ERROR) {
      zor_free_expr(all);
      return m;
    }
    m = apply(op == INTRINSIC_TIMES ? zor_multiply : zor_divide, all, e, &where, &all);
    if (m != MATCH_YES) return m;
  }
  *result = all;
  return MATCH_YES;
}

// Whether a "+" or "-" follows; its operator stored in *op.
static bool next_sign(zor_intrinsic_op *op) {
  if (next_operator(INTRINSIC_PLUS) == MATCH_YES) {
    *op = INTRINSIC_PLUS;
    return true;
  }
  if (next_operator(INTRINSIC_MINUS) == MATCH_YES) {
    *op = INTRINSIC_MINUS;
    return true;
  }
  return false;
}

// [ sign ] add-operand { (+ | -) add-operand }
static match match_level_2(zor_expr **result) {
  zor_expr *all;
  zor_intrinsic_op sign;
  match m;
  if (next_sign(&sign)) {
    zor_locus where = operator_locus;
    zor_expr *e;
    m = match_add_operand(&e);
    if (m != MATCH_YES) {
      if (m == MATCH_NO) zor_error("Syntax error in expression at %C");
      return MATCH_ERROR;
    }
    m = apply1(sign == INTRINSIC_PLUS ? zor_uplus : zor_uminus, e, &where, &all);
    if (m != MATCH_YES) return m;
  } else {
    m = match_add_operand(&all);
    if (m != MATCH_YES) return m;
  }
  while (next_sign(&sign)) {
    zor_locus where = operator_locus;
    zor_expr *e;
    m = match_add_operand(&e);
    if (m != MATCH_YES) {
      if (m == MATCH_NO) zor_error("Syntax error in expression at %C");
      zor_free_expr(all);
      return MATCH_ERROR;
    }
    m = apply(sign == INTRINSIC_PLUS ? zor_add : zor_subtract, all, e, &where, &all);
    if (m != MATCH_YES) return m;
  }
  *result = all;
  return MATCH_YES;
}

// level-2 { // level-2 }
static match match_level_3(zor_expr **result) {
  zor_expr *all;
  match m = match_level_2(&all);
  if (m != MATCH_YES) return m;
  while (next_operator(INTRINSIC_CONCAT) == MATCH_YES) {
    zor_locus where = operator_locus;
    zor_expr *e;
    m = match_level_2(&e);
    if (m != MATCH_YES) {
      if (m == MATCH_NO) zor_error("Syntax error in expression at %C");
      zor_free_expr(all);
      return MATCH_ERROR;
    }
    m = apply(zor_concat, all, e, &where, &all);
    if (m != MATCH_YES) return m;
  }
  *result = all;
  return MATCH_YES;
}

// level-3 [ relational level-3 ]
static match match_level_4(zor_expr **result) {
  zor_expr *left;
  match m = match_level_3(&left);
  if (m != MATCH_YES) return m;
  zor_locus old_loc = zor_current_locus;
  zor_intrinsic_op op;
  if (read_operator(&op) != MATCH_YES || op < INTRINSIC_EQ || op > INTRINSIC_LE) {
    zor_current_locus = old_loc;
    *result = left;
    return MATCH_YES;
  }
  zor_locus where = operator_locus;
  zor_expr *right;
  m = match_level_3(&right);
  if (m != MATCH_YES) {
    if (m == MATCH_NO) zor_error("Syntax error in expression at %C");
    zor_free_expr(left);
    return MATCH_ERROR;
  }
  zor_expr *(*fn)(zor_expr *, zor_expr *) = nullptr;
  switch (op) {
  case INTRINSIC_EQ:
    fn = zor_eq;
    break;
  case INTRINSIC_NE:
    fn = zor_ne;
    break;
  case INTRINSIC_GT:
    fn = zor_gt;
    break;
  case INTRINSIC_GE:
    fn = zor_ge;
    break;
  case INTRINSIC_LT:
    fn = zor_lt;
    break;
  default:
    fn = zor_le;
    break;
  }
  return apply(fn, left, right, &where, result);
}

// [ .not. ] level-4
static match match_and_operand(zor_expr **result) {
  bool negate = next_operator(INTRINSIC_NOT) == MATCH_YES;
  zor_locus where = operator_locus;
  zor_expr *e;
  match m = match_level_4(&e);
  if (m != MATCH_YES) {
    if (negate && m == MATCH_NO) {
      zor_error("Syntax error in expression at %C");
      return MATCH_ERROR;
    }
    return m;
  }
  if (!negate) {
    *result = e;
    return MATCH_YES;
  }
  return apply1(zor_not, e, &where, result);
}

// Reads `operand` { op `operand` } for one left-associative logical level.
static match logical_chain(match (*operand)(zor_expr **), zor_intrinsic_op op1,
                           zor_expr *(*fn1)(zor_expr *, zor_expr *), zor_intrinsic_op op2,
                           zor_expr *(*fn2)(zor_expr *, zor_expr *), zor_expr **result) {
  zor_expr *all;
  match m = operand(&all);
  if (m != MATCH_YES) return m;
  for (;;) {
    zor_expr *(*fn)(zor_expr *, zor_expr *);
    if (next_operator(op1) == MATCH_YES)
      fn = fn1;
    else if (op2 != INTRINSIC_NONE && next_operator(op2) == MATCH_YES)
      fn = fn2;
    else
      break;
    zor_locus where = operator_locus;
    zor_expr *e;
    m = operand(&e);
    if (m != MATCH_YES) {
      if (m == MATCH_NO) zor_error("Syntax error in expression at %C");
      zor_free_expr(all);
      return MATCH_ERROR;
    }
    m = apply(fn, all, e, &where, &all);
    if (m != MATCH_YES) return m;
  }
  *result = all;
  return MATCH_YES;
}

static match match_or_operand(zor_expr **result) {
  return logical_chain(match_and_operand, INTRINSIC_AND, zor_and, INTRINSIC_NONE, nullptr,
                       result);
}

static match match_equiv_operand(zor_expr **result) {
  return logical_chain(match_or_operand, INTRINSIC_OR, zor_or, INTRINSIC_NONE, nullptr, result);
}

static match match_level_5(zor_expr **result) {
  return logical_chain(match_equiv_operand, INTRINSIC_EQV, zor_eqv, INTRINSIC_NEQV, zor_neqv,
                       result);
}

// level-5 { defined-op level-5 }
static match match_expr_body(zor_expr **result) {
  zor_expr *all;
  match m = match_level_5(&all);
  if (m != MATCH_YES) return m;
  for (;;) {
    // An intrinsic operator here (a second relational one, say) ends the
    // expression; the caller then finds the text it cannot take.
    zor_locus before = zor_current_locus;
    zor_intrinsic_op op;
    bool intrinsic = read_operator(&op) == MATCH_YES;
    zor_current_locus = before;
    if (intrinsic) break;
    zor_user_op *uop = nullptr;
    m = match_defined_operator(&uop);
    if (m == MATCH_NO) break;
    if (m == MATCH_ERROR) {
      zor_free_expr(all);
      return m;
    }
    zor_expr *e;
    m = match_level_5(&e);
    if (m != MATCH_YES) {
      if (m == MATCH_NO) zor_error("Syntax error in expression at %C");
      zor_free_expr(all);
      return MATCH_ERROR;
    }
    all = build_user_node(uop, all, e, &zor_current_locus);
  }
  *result = all;
  return MATCH_YES;
}

match zor_match_expr(zor_expr **result) {
  operator_read.from = nullptr;
  zor_enter_expr();
  match m = match_expr_body(result);
  zor_leave_expr();
  return m;
}
