// Expression utilities: copying and freeing (missing operands included),
// constant extraction and comparison, the mixed-type table, named
// constants replaced by their values with element, section, component and
// substring references applied, the assignment and specification checks,
// BOZ reinterpretation and the shape pool.

#include "../arith/arith_fixture.h"

#include <cmath>

#include "output/output.h"

namespace {

// Builds expression trees by hand on the arithmetic fixture, passes them to the tree functions and
// checks the node, value or message that comes back. A typical path runs from a named constant,
// through a variable node that refers to it and a reference appended to that node, into the
// simplifier. Simplification rewrites the node in place, so a test keeps its pointer, reads the
// result through it and frees it afterwards. Symbols, the simplification mode and the annotation
// list are shared state outside the nodes, which makes the order of steps within a test matter.
class Expr : public ArithTest {
 public:
  zor_expr *int_array(std::vector<long long> v) {
    std::vector<zor_expr *> e;
    for (long long x : v) e.push_back(integer(x, 4));
    return array(e);
  }

  // A PARAMETER symbol `name` with the value and an optional explicit
  // shape of (lower:upper) pairs.
  zor_symbol *parameter(const char *name, zor_expr *value, std::vector<std::pair<int, int>> dims = {}) {
    // The symbol keeps the very node passed as value, not a copy, so a caller must not free it.
    // With no dims the symbol gets no array specification and stands for a scalar.
    zor_symbol *sym;
    EXPECT_EQ(zor_get_symbol(name, nullptr, &sym), 0);
    sym->attr.flavor = FL_PARAMETER;
    sym->ts = value->ts;
    sym->value = value;
    if (!dims.empty()) {
      auto *as = static_cast<zor_array_spec *>(zor_getmem(sizeof(zor_array_spec)));
      as->rank = static_cast<int>(dims.size());
      as->type = AS_EXPLICIT;
      for (size_t d = 0; d < dims.size(); d++) {
        as->lower[d] = integer(dims[d].first, 4);
        as->upper[d] = integer(dims[d].second, 4);
      }
      sym->as = as;
      // The value arrives as a flat list and takes its rank from the declared shape here. The
      // element count is not compared with the shape, so the caller must supply the product of the
      // extents: (1:2, 0:2) needs 2 * 3 = 6 values.
      value->rank = as->rank;
    }
    zor_commit_symbols();
    return sym;
  }

  zor_expr *variable(zor_symbol *sym) {
    zor_expr *e = zor_get_expr();
    e->type = EXPR_VARIABLE;
    e->symbol = sym;
    e->ts = sym->ts;
    // The rank starts as the placeholder -1; a test whose checks depend on a real rank sets it
    // after this call. The type is copied from the symbol, so a later change to the symbol's type
    // does not reach the node.
    e->rank = -1;
    e->where = at(6);
    return e;
  }

  zor_ref *array_ref(zor_expr *e, ar_type type) {
    // Callers fill in the subscripts through the returned pointer. Bounds they leave alone must
    // read as null, meaning omitted; the two-dimensional section below relies on this for its
    // first dimension.
    auto *r = static_cast<zor_ref *>(zor_getmem(sizeof(zor_ref)));
    r->type = REF_ARRAY;
    r->u.ar.type = type;
    r->where = at(7);
    // The reference goes to the tail of the chain, so several calls on one node keep their order.
    zor_ref **tail = &e->ref;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = r;
    return r;
  }

  // Joins the element values, with a space after each, so an empty array gives an empty text and a
  // full one ends in a space. Reading goes through zor_constructor_list, which turns a packed
  // array into a plain list, so the call may change how the array is stored.
  static std::string elements(zor_expr *a) {
    std::string s;
    EXPECT_EQ(a->type, EXPR_ARRAY);
    for (zor_constructor *c = zor_constructor_list(a); c != nullptr; c = c->next)
      s += value(c->expr) + " ";
    return s;
  }
};

TEST_F(Expr, CopyAndFreeAcceptMissingOperands) {
  zor_expr *op = zor_get_expr();
  op->type = EXPR_OP;
  op->value.op.operator_ = INTRINSIC_PLUS;
  op->value.op.op1 = integer(5, 4);  // op2 lost
  zor_expr *copy = zor_copy_expr(op);
  EXPECT_NE(copy->serial, op->serial);
  // Pointers are compared here, not values: the copied constant must own a separate number, or
  // freeing the copy would take the original's number with it.
  EXPECT_NE(copy->value.op.op1->value.integer, op->value.op.op1->value.integer);
  EXPECT_EQ(copy->value.op.op2, nullptr);
  EXPECT_EQ(zor_simplify_expr(copy), SUCCESS);
  // The double negative asks for a true result: a missing expression counts as constant.
  EXPECT_FALSE(zor_is_constant_expr(nullptr) == false);
  zor_free_expr(copy);
  zor_free_expr(op);
  zor_free_expr(nullptr);

  zor_expr *s = string("");
  zor_expr *t = zor_copy_expr(s);
  EXPECT_STREQ(t->value.character.string, "");
  zor_free_expr(s);
  zor_free_expr(t);
}

TEST_F(Expr, ExtractAndCompare) {
  int v = 0;
  // The two values sit on either side of the int range: 2147483648 is one above the maximum, while
  // -2147483648 is exactly the minimum and must still be accepted.
  zor_expr *big = integer("2147483648", 8), *ok = integer("-2147483648", 8), *r = string("x");
  // The error comes back as message text with %C still unexpanded, and null means success, so
  // nothing is printed here.
  EXPECT_STREQ(zor_extract_int(big, &v), "Integer value too large in expression at %C");
  EXPECT_EQ(zor_extract_int(ok, &v), nullptr);
  // Written as a subtraction because 2147483648 does not fit an int, and the minus sign is not
  // part of the literal.
  EXPECT_EQ(v, -2147483647 - 1);
  EXPECT_STREQ(zor_extract_int(r, &v), "Integer expression required at %C");
  EXPECT_STREQ(zor_extract_int(nullptr, &v), "Constant expression required at %C");
  EXPECT_EQ(zor_compare_expr(big, ok), CMP_GT);
  EXPECT_EQ(zor_compare_expr_int(ok, -5), CMP_LT);
  EXPECT_EQ(zor_compare_expr(big, nullptr), CMP_UNKNOWN);
  zor_free_expr(big);
  zor_free_expr(ok);
  zor_free_expr(r);
}

TEST_F(Expr, MixedTypeTable) {
  struct row {
    bt t1;
    int k1;
    bt t2;
    int k2;
    zor_intrinsic_op op;
    bt node;
    int kind;
    bt c1, c2;  // operand types after conversion
  };
  // An INTEGER operand's kind does not widen a REAL or COMPLEX result: INTEGER(8) * COMPLEX(4)
  // stays COMPLEX(4), whereas COMPLEX(4) + REAL(8) becomes COMPLEX(8). An INTEGER exponent is left
  // unconverted, so REAL(4) ** INTEGER(8) keeps its second operand, while REAL(4) / INTEGER(8)
  // converts it to REAL.
  const row rows[] = {
      {BT_COMPLEX, 4, BT_INTEGER, 4, INTRINSIC_PLUS, BT_COMPLEX, 4, BT_COMPLEX, BT_COMPLEX},
      {BT_COMPLEX, 4, BT_INTEGER, 4, INTRINSIC_POWER, BT_COMPLEX, 4, BT_COMPLEX, BT_INTEGER},
      {BT_INTEGER, 8, BT_COMPLEX, 4, INTRINSIC_TIMES, BT_COMPLEX, 4, BT_COMPLEX, BT_COMPLEX},
      {BT_COMPLEX, 4, BT_REAL, 8, INTRINSIC_PLUS, BT_COMPLEX, 8, BT_COMPLEX, BT_COMPLEX},
      {BT_REAL, 10, BT_COMPLEX, 8, INTRINSIC_MINUS, BT_COMPLEX, 10, BT_COMPLEX, BT_COMPLEX},
      {BT_INTEGER, 4, BT_REAL, 8, INTRINSIC_POWER, BT_REAL, 8, BT_REAL, BT_REAL},
      {BT_REAL, 4, BT_INTEGER, 8, INTRINSIC_POWER, BT_REAL, 4, BT_REAL, BT_INTEGER},
      {BT_REAL, 4, BT_INTEGER, 8, INTRINSIC_DIVIDE, BT_REAL, 4, BT_REAL, BT_REAL},
      {BT_INTEGER, 2, BT_INTEGER, 8, INTRINSIC_PLUS, BT_INTEGER, 8, BT_INTEGER, BT_INTEGER},
  };
  for (const row &x : rows) {
    auto operand = [&](bt t, int k) {
      zor_expr *e = zor_get_expr();
      e->type = EXPR_VARIABLE;  // not constant: conversions become calls
      e->ts.type = t;
      e->ts.kind = k;
      e->where = at(6);
      return e;
    };
    zor_expr *node = zor_get_expr();
    node->type = EXPR_OP;
    node->value.op.operator_ = x.op;
    node->value.op.op1 = operand(x.t1, x.k1);
    node->value.op.op2 = operand(x.t2, x.k2);
    zor_type_convert_binary(node);
    EXPECT_EQ(node->ts.type, x.node);
    EXPECT_EQ(node->ts.kind, x.kind);
    EXPECT_EQ(node->value.op.op1->ts.type, x.c1);
    EXPECT_EQ(node->value.op.op2->ts.type, x.c2);
    if (x.c1 == x.node) {
      EXPECT_EQ(node->value.op.op1->ts.kind, x.kind);
    }
    zor_typespec result;
    zor_typespec a{}, b{};
    a.type = x.t1, a.kind = x.k1, b.type = x.t2, b.kind = x.k2;
    // The same result type must follow from the two operand types alone, with no node built and no
    // conversion inserted.
    zor_binary_result_type(&a, &b, &result);
    EXPECT_EQ(result.type, x.node);
    zor_free_expr(node);
  }
}

TEST_F(Expr, NamedScalarConstantIsReplacedWithAnAnnotation) {
  zor_symbol *n = parameter("n", integer(42, 4));
  zor_expr *e = zor_multiply(variable(n), integer(2, 4));
  EXPECT_EQ(e->type, EXPR_OP);
  // Saved before folding, because the product becomes a single constant and the operand node
  // holding this position goes away. The annotation must still point at the place where the name
  // was used.
  zor_locus where = e->value.op.op1->where;
  e->value.op.op1->rank = 0;
  EXPECT_EQ(zor_simplify_expr(e), SUCCESS);
  EXPECT_EQ(value(e), "84");
  ASSERT_NE(zor_current_ns->annotation, nullptr);
  EXPECT_EQ(zor_current_ns->annotation->type, ANNOT_PARAMETER);
  EXPECT_EQ(zor_current_ns->annotation->u.sym, n);
  EXPECT_EQ(zor_current_ns->annotation->where.nextc, where.nextc);
  zor_free_expr(e);

  zor_symbol *undefined;
  ASSERT_EQ(zor_get_symbol("u", nullptr, &undefined), 0);
  // The symbol is declared a PARAMETER but has no value, which is the state that must be reported.
  undefined->attr.flavor = FL_PARAMETER;
  undefined->ts.type = BT_INTEGER;
  undefined->ts.kind = 4;
  zor_commit_symbols();
  e = variable(undefined);
  std::string text;
  diagnostics([&] { EXPECT_EQ(zor_simplify_expr(e), FAILURE); }, &text);
  EXPECT_NE(text.find("PARAMETER value is used before being defined at (1)"), std::string::npos);
  zor_free_expr(e);
}

TEST_F(Expr, NamedArrayConstantsElementsAndSections) {
  // Values are stored with the first subscript varying fastest, and the second dimension starts at
  // 0: a(1,0)=10, a(2,0)=20, a(1,1)=30, a(2,1)=40, a(1,2)=50, a(2,2)=60.
  zor_symbol *a = parameter("a", int_array({10, 20, 30, 40, 50, 60}), {{1, 2}, {0, 2}});

  // Whole array in ordinary code stays a reference to the name.
  zor_expr *e = variable(a);
  array_ref(e, AR_FULL);
  e->rank = 2;
  EXPECT_EQ(zor_simplify_expr(e), SUCCESS);
  EXPECT_EQ(e->type, EXPR_VARIABLE);
  zor_free_expr(e);

  // a(2, 1): element 2 + 2*1 - 1 = index 3.
  e = variable(a);
  zor_ref *r = array_ref(e, AR_ELEMENT);
  r->u.ar.dimen = 2;
  r->u.ar.dimen_type[0] = r->u.ar.dimen_type[1] = DIMEN_ELEMENT;
  r->u.ar.start[0] = integer(2, 4);
  r->u.ar.start[1] = integer(1, 4);
  EXPECT_EQ(zor_simplify_expr(e), SUCCESS);
  EXPECT_EQ(value(e), "40");
  zor_free_expr(e);

  // Out of bounds and the wrong number of subscripts.
  e = variable(a);
  r = array_ref(e, AR_ELEMENT);
  r->u.ar.dimen = 2;
  r->u.ar.dimen_type[0] = r->u.ar.dimen_type[1] = DIMEN_ELEMENT;
  // The subscript 3 exceeds the upper bound 2, yet a(3, 0) would give index (3-1) + 2*0 = 2,
  // inside the six stored values. The check therefore has to be made per dimension, not on the
  // final index.
  r->u.ar.start[0] = integer(3, 4);
  // The suffix matters because a plain 0 is also a null pointer constant, and integer() accepts
  // text as well as numbers.
  r->u.ar.start[1] = integer(0LL, 4);
  std::string text;
  diagnostics([&] { EXPECT_EQ(zor_simplify_expr(e), FAILURE); }, &text);
  EXPECT_NE(text.find("Array reference out of bounds at (1)"), std::string::npos) << text;
  zor_free_expr(e);
  e = variable(a);
  r = array_ref(e, AR_ELEMENT);
  // One subscript against an array of rank 2.
  r->u.ar.dimen = 1;
  r->u.ar.start[0] = integer(1, 4);
  diagnostics([&] { EXPECT_EQ(zor_simplify_expr(e), FAILURE); }, &text);
  EXPECT_NE(text.find("Wrong number of dimensions in array reference at (1)"), std::string::npos);
  zor_free_expr(e);

  zor_symbol *v = parameter("v", int_array({1, 2, 3, 4, 5}), {{1, 5}});
  // A null argument stands for an omitted bound or stride. The values of v equal their own
  // subscripts, so the expected texts below can be read as lists of positions.
  auto section = [&](zor_expr *lo, zor_expr *hi, zor_expr *st) {
    zor_expr *x = variable(v);
    zor_ref *s = array_ref(x, AR_SECTION);
    s->u.ar.dimen = 1;
    s->u.ar.dimen_type[0] = DIMEN_RANGE;
    s->u.ar.start[0] = lo;
    s->u.ar.end[0] = hi;
    s->u.ar.stride[0] = st;
    return x;
  };
  // Sections fold in initialisation expressions.
  simp_t saved = zor_simplify_mode;
  // The mode is global, so the vector subscript and the two-dimensional section further down also
  // run under it, until the saved value is put back at the end.
  zor_simplify_mode = SIMP_INIT;
  e = section(nullptr, nullptr, integer(-1, 4));  // v(::-1): empty, 1 - 5 ... is (5-1-1)/-1 < 0
  EXPECT_EQ(zor_simplify_expr(e), SUCCESS);
  EXPECT_EQ(elements(e), "");
  zor_free_expr(e);
  // The trip count is (1 - 5 - 1) / -1 = 5, so the bounds are included at both ends.
  e = section(integer(5, 4), integer(1, 4), integer(-1, 4));
  EXPECT_EQ(zor_simplify_expr(e), SUCCESS);
  EXPECT_EQ(elements(e), "5 4 3 2 1 ");
  EXPECT_EQ(e->rank, 1);
  ASSERT_NE(e->shape, nullptr);
  EXPECT_EQ(bi_to_string(big_copy(e->shape[0])), "5");
  zor_free_expr(e);
  // The omitted end takes the upper bound 5, giving (5 - 2 + 2) / 2 = 2 elements after integer
  // division.
  e = section(integer(2, 4), nullptr, integer(2, 4));
  EXPECT_EQ(zor_simplify_expr(e), SUCCESS);
  EXPECT_EQ(elements(e), "2 4 ");
  zor_free_expr(e);
  e = section(integer(4, 4), integer(3, 4), nullptr);  // zero trip count
  EXPECT_EQ(zor_simplify_expr(e), SUCCESS);
  EXPECT_EQ(elements(e), "");
  zor_free_expr(e);
  e = section(integer(1, 4), integer(5, 4), integer(0LL, 4));  // zero stride: an error
  EXPECT_EQ(zor_simplify_expr(e), FAILURE);
  // Failure leaves the node as the reference it was, so it can still be freed as usual.
  EXPECT_EQ(e->type, EXPR_VARIABLE);
  zor_free_expr(e);
  // Unlike the element reference a(3, 0), which fails, a section outside the bounds reports
  // success and simply is not folded. Callers must look at the node type to learn whether a value
  // was substituted.
  e = section(integer(0LL, 4), integer(5, 4), nullptr);  // beyond the bounds: left alone
  EXPECT_EQ(zor_simplify_expr(e), SUCCESS);
  EXPECT_EQ(e->type, EXPR_VARIABLE);
  zor_free_expr(e);

  // A vector subscript.
  e = variable(v);
  r = array_ref(e, AR_SECTION);
  r->u.ar.dimen = 1;
  r->u.ar.dimen_type[0] = DIMEN_VECTOR;
  // Subscripts may repeat and need no order; position 5 is fetched twice.
  r->u.ar.start[0] = int_array({5, 1, 5});
  EXPECT_EQ(zor_simplify_expr(e), SUCCESS);
  EXPECT_EQ(elements(e), "5 1 5 ");
  zor_free_expr(e);

  // A two-dimensional section of a(:, 2:1:-1) in element order.
  e = variable(a);
  r = array_ref(e, AR_SECTION);
  r->u.ar.dimen = 2;
  r->u.ar.dimen_type[0] = r->u.ar.dimen_type[1] = DIMEN_RANGE;
  // The first dimension has no bounds and so runs over 1:2, while the second goes from 2 down to
  // 1. With the first varying fastest this reads a(1,2), a(2,2), a(1,1), a(2,1).
  r->u.ar.start[1] = integer(2, 4);
  r->u.ar.end[1] = integer(1, 4);
  r->u.ar.stride[1] = integer(-1, 4);
  EXPECT_EQ(zor_simplify_expr(e), SUCCESS);
  EXPECT_EQ(elements(e), "50 60 30 40 ");
  EXPECT_EQ(e->rank, 2);
  zor_free_expr(e);
  zor_simplify_mode = saved;
}

TEST_F(Expr, SubstringsOfConstants) {
  struct row {
    const char *s;
    int lo, hi;  // 0: omitted
    const char *want;
  };
  // A start below 1 is raised to 1, so (-3:2) gives "ab", and an end past the length is cut to it,
  // so (5:99) gives "ef". A start after the end gives a zero-length result, not an error.
  const row rows[] = {{"abcdef", 3, 0, "cdef"}, {"abcdef", 4, 2, ""}, {"abcdef", -3, 2, "ab"},
                      {"abcdef", 5, 99, "ef"}, {"abcdef", 0, 0, "abcdef"}};
  for (const row &x : rows) {
    zor_expr *e = string(x.s);
    // Turns the constant into a substring node that still carries its characters; folding must
    // bring it back to a constant.
    e->type = EXPR_SUBSTRING;
    auto *r = static_cast<zor_ref *>(zor_getmem(sizeof(zor_ref)));
    r->type = REF_SUBSTRING;
    r->u.ss.start = x.lo ? integer(x.lo, 4) : nullptr;
    r->u.ss.end = x.hi ? integer(x.hi, 4) : nullptr;
    e->ref = r;
    EXPECT_EQ(zor_simplify_expr(e), SUCCESS);
    ASSERT_EQ(e->type, EXPR_CONSTANT);
    EXPECT_STREQ(e->value.character.string, x.want);
    EXPECT_EQ(e->value.character.length, static_cast<int>(strlen(x.want)));
    zor_free_expr(e);
  }
}

TEST_F(Expr, ParenthesesDependOnTheMode) {
  zor_expr *p = zor_get_expr();
  p->type = EXPR_OP;
  p->value.op.operator_ = INTRINSIC_PAREN;
  p->value.op.op1 = integer(3, 4);
  p->ts = p->value.op.op1->ts;
  // Ordinary simplification succeeds but keeps the parentheses, even round a bare constant. The
  // specification variant then removes them from the same node.
  EXPECT_EQ(zor_simplify_expr(p), SUCCESS);
  EXPECT_EQ(p->type, EXPR_OP);
  EXPECT_EQ(zor_simplify_spec_expr(p), SUCCESS);
  EXPECT_EQ(value(p), "3");
  zor_free_expr(p);
}

TEST_F(Expr, AssignmentChecks) {
  zor_symbol *x;
  ASSERT_EQ(zor_get_symbol("x", nullptr, &x), 0);
  x->attr.flavor = FL_VARIABLE;
  x->ts.type = BT_REAL;
  x->ts.kind = 8;
  zor_commit_symbols();
  // This one target serves all the checks below. Attributes are changed on its symbol between
  // steps, so the steps cannot be reordered freely.
  zor_expr *target = variable(x);
  target->rank = 0;

  zor_expr *v = integer(3, 4);
  EXPECT_EQ(zor_check_assign(target, v), SUCCESS);
  EXPECT_EQ(v->ts.type, BT_REAL);  // converted in place
  EXPECT_EQ(v->ts.kind, 8);
  zor_free_expr(v);

  std::string text;
  // The value is above 2147483647, the largest a kind 4 integer holds.
  v = integer("3000000000", 4);
  diagnostics([&] { EXPECT_EQ(zor_check_assign(target, v), FAILURE); }, &text);
  EXPECT_NE(text.find("Integer too big for its kind at (1)"), std::string::npos);
  zor_free_expr(v);

  v = int_array({1, 2});
  diagnostics([&] { EXPECT_EQ(zor_check_assign(target, v), FAILURE); }, &text);
  // The figures in the message are the target's rank, then the value's.
  EXPECT_NE(text.find("Incompatible ranks in assignment at (1) (0/1)"), std::string::npos);
  zor_free_expr(v);

  v = zor_null_expr(&target->where);
  diagnostics([&] { EXPECT_EQ(zor_check_assign(target, v), FAILURE); }, &text);
  EXPECT_NE(text.find("NULL() at (1) must appear in a pointer assignment"), std::string::npos);
  zor_free_expr(v);

  x->attr.intent = INTENT_IN;
  v = integer(1, 4);
  diagnostics([&] { EXPECT_EQ(zor_check_assign(target, v), FAILURE); }, &text);
  EXPECT_NE(text.find("Can't assign to INTENT(IN) variable 'x' at (1)"), std::string::npos);
  zor_free_expr(v);
  // Reset so that the pointer checks below meet an ordinary variable again.
  x->attr.intent = INTENT_UNKNOWN;

  // Pointer assignment to a non-pointer.
  zor_expr *t2 = variable(x);
  t2->rank = 0;
  diagnostics([&] { EXPECT_EQ(zor_check_pointer_assign(target, t2), FAILURE); }, &text);
  EXPECT_NE(text.find("Pointer assignment to non-POINTER at (1)"), std::string::npos);
  x->attr.pointer = 1;
  zor_symbol *y;
  ASSERT_EQ(zor_get_symbol("y", nullptr, &y), 0);
  y->attr.flavor = FL_VARIABLE;
  y->ts = x->ts;
  // The type must match and the kind differ, so that the kind message appears although y is not
  // yet a target either.
  y->ts.kind = 4;
  zor_commit_symbols();
  zor_expr *t3 = variable(y);
  t3->rank = 0;
  diagnostics([&] { EXPECT_EQ(zor_check_pointer_assign(target, t3), FAILURE); }, &text);
  EXPECT_NE(text.find("Different kind type parameters in pointer assignment at (1)"), std::string::npos);
  y->ts.kind = 8;
  // The node holds its own copy of the type, so the kind is corrected in both places. The target
  // attribute set further down is read through the symbol and needs no change to the node.
  t3->ts.kind = 8;
  diagnostics([&] { EXPECT_EQ(zor_check_pointer_assign(target, t3), FAILURE); }, &text);
  EXPECT_NE(text.find("Pointer assignment target is neither TARGET nor POINTER at (1)"),
            std::string::npos);
  y->attr.target = 1;
  EXPECT_EQ(zor_check_pointer_assign(target, t3), SUCCESS);
  zor_free_expr(t2);
  zor_free_expr(t3);
  zor_free_expr(target);
}

TEST_F(Expr, SpecificationExpressions) {
  std::string text;
  zor_expr *e = zor_add(integer(2, 8), integer(3, 8));
  EXPECT_EQ(zor_specification_expr(e), SUCCESS);
  // Both operands are kind 8, so the result is not just folded but also converted to kind 4.
  EXPECT_EQ(e->ts.kind, 4);
  EXPECT_EQ(value(e), "5");
  zor_free_expr(e);
  e = string("a");
  diagnostics([&] { EXPECT_EQ(zor_specification_expr(e), FAILURE); }, &text);
  EXPECT_NE(text.find("Expression at (1) must be of INTEGER type"), std::string::npos);
  zor_free_expr(e);
  // A single element does not make an array scalar; it still has rank 1.
  e = int_array({1});
  diagnostics([&] { EXPECT_EQ(zor_specification_expr(e), FAILURE); }, &text);
  EXPECT_NE(text.find("Expression at (1) must be scalar"), std::string::npos);
  zor_free_expr(e);
  // A missing expression is accepted, not reported.
  EXPECT_EQ(zor_specification_expr(nullptr), SUCCESS);
}

TEST_F(Expr, BozConstantsThroughTheStorageSize) {
  zor_locus w = at(10);
  auto boz = [&](const char *hex) {
    zor_expr *e = zor_convert_integer(hex, 4, 16, &w);
    // The mark separates a BOZ constant from an ordinary integer; without it zor_assign_boz
    // returns null, as the last check of this test shows.
    e->value.integer->typeless = 1;
    return e;
  };
  auto ts = [](bt t, int k) {
    zor_typespec s;
    zor_clear_ts(&s);
    s.type = t;
    s.kind = k;
    return s;
  };
  // Writes the number out as storage bytes and reads them back as a host floating type. The value
  // of sample is ignored; its type alone selects the result type.
  auto real_of = [](bignum x, auto sample) {
    unsigned char mem[16] = {};
    zor_pack_real(x, mem);
    decltype(sample) v;
    // A long double can occupy more bytes than the 10 that carry its value, so the copy stops at
    // 10; a float copies its 4.
    memcpy(&v, mem, sizeof v > 10 ? 10 : sizeof v);
    return v;
  };
  zor_expr *b = boz("3f800000");
  zor_typespec t = ts(BT_REAL, 4);
  zor_expr *r = zor_assign_boz(&t, b);
  EXPECT_EQ(real_of(r->value.real, 0.0f), 1.0f);
  zor_free_expr(r);
  zor_free_expr(b);

  b = boz("400000003f800000");  // (1.0, 2.0): the real part in the low bytes
  t = ts(BT_COMPLEX, 4);
  r = zor_assign_boz(&t, b);
  EXPECT_EQ(real_of(r->value.complex.r, 0.0f), 1.0f);
  EXPECT_EQ(real_of(r->value.complex.i, 0.0f), 2.0f);
  zor_free_expr(r);
  zor_free_expr(b);

  b = boz("3fff8000000000000000");  // REAL(10) 1.0
  t = ts(BT_REAL, 10);
  r = zor_assign_boz(&t, b);
  EXPECT_EQ(real_of(r->value.real, 0.0L), 1.0L);
  zor_free_expr(r);
  zor_free_expr(b);

  // Each part takes 20 hex digits, which is 80 bits, and the real part is again the low one. No
  // padding digits stand between the parts.
  b = boz("40008000000000000000" "3fff8000000000000000");  // COMPLEX(10) (1.0, 2.0)
  t = ts(BT_COMPLEX, 10);
  r = zor_assign_boz(&t, b);
  EXPECT_EQ(real_of(r->value.complex.r, 0.0L), 1.0L);
  EXPECT_EQ(real_of(r->value.complex.i, 0.0L), 2.0L);
  zor_free_expr(r);
  zor_free_expr(b);

  // The constant has 40 one bits; the low 32 that remain read as -1 in two's complement.
  // Conversion returns a new node and leaves b intact, so b is used again for the LOGICAL case,
  // where the same bits give 1.
  b = boz("ffffffffff");  // bits beyond the kind are dropped
  t = ts(BT_INTEGER, 4);
  r = zor_assign_boz(&t, b);
  EXPECT_EQ(value(r), "-1");
  zor_free_expr(r);
  t = ts(BT_LOGICAL, 4);
  r = zor_assign_boz(&t, b);
  EXPECT_EQ(r->value.logical, 1);
  zor_free_expr(r);
  zor_free_expr(b);

  zor_expr *plain = integer(5, 4);
  EXPECT_EQ(zor_assign_boz(&t, plain), nullptr);
  zor_free_expr(plain);
}

TEST_F(Expr, ShapePoolAndTemporaries) {
  std::vector<bignum *> slots;
  for (int i = 0; i < 500; i++) {
    bignum *s = zor_get_shape(7);
    for (int d = 0; d < 7; d++) {
      // Filling each slot after this check lets a later slot that overlaps an earlier one show up
      // as a non-null entry.
      EXPECT_EQ(s[d], nullptr);
      s[d] = big_permanent(int_to_bi(d));
    }
    slots.push_back(s);
  }
  // Rank 0 has no extents and gets null, not an empty slot.
  EXPECT_EQ(zor_get_shape(0), nullptr);
  zor_typespec ts;
  zor_clear_ts(&ts);
  ts.type = BT_INTEGER;
  ts.kind = 4;
  zor_symbol *a = zor_get_temporary(&ts, 2), *b = zor_get_temporary_int();
  EXPECT_EQ(strncmp(a->name, "SC", 2), 0);
  // The number after the two-letter prefix comes from a running count, so two temporaries made in
  // succession have adjacent numbers whether or not they are arrays.
  EXPECT_EQ(atoi(b->name + 2), atoi(a->name + 2) + 1);
  EXPECT_TRUE(a->attr.artificial && a->attr.allocatable && a->attr.dimension);
  EXPECT_EQ(a->as->rank, 2);
  EXPECT_EQ(a->as->type, AS_DEFERRED);
  // The temporary must be entered in the current namespace under its generated name, so that a
  // lookup finds the same symbol.
  EXPECT_EQ(zor_find_symtree(zor_current_ns->sym_root, a->name)->n.sym, a);
}

}  // namespace
