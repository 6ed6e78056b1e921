// Unit tests of array specifications, references, constructors, their
// expansion and element extraction, sizes and conformance, on one-line
// sources read by the real matchers.

#include <algorithm>
#include <cstring>
#include <string>

#include "../parse/primary_fixture.h"

namespace {

using ArrayTest = ExprTest;

// The text of a bignum, consumed; "none" for none.
std::string text(bignum b) { return b == nullptr ? "none" : bi_to_string(b); }

// The kind comes from all dimensions together. A final "*" makes the array assumed-size, bare
// colons throughout make it deferred with no lower bounds, and one "2:" turns "(:, 2:)" into
// assumed shape, where the bare colon gets the lower bound 1. A single bound is the upper one,
// again with 1 below it.
TEST_F(ArrayTest, SpecificationKinds) {
  const struct {
    const char *text;
    int rank;
    array_type type;
    const char *lower;  // the constant lower bounds, or "-" for none
  } cases[] = {
      {"(10)", 1, AS_EXPLICIT, "1"},
      {"(2:5, -1:1)", 2, AS_EXPLICIT, "2 -1"},
      {"(:, 2:)", 2, AS_ASSUMED_SHAPE, "1 2"},
      {"(:, :)", 2, AS_DEFERRED, "- -"},
      {"(10, *)", 2, AS_ASSUMED_SIZE, "1 1"},
      {"(3:*)", 1, AS_ASSUMED_SIZE, "3"},
      {"(2+3)", 1, AS_EXPLICIT, "1"},
  };
  for (const auto &c : cases) {
    load(c.text);
    zor_array_spec *as = nullptr;
    ASSERT_EQ(zor_match_array_spec(&as), MATCH_YES) << c.text << ": " << pending();
    EXPECT_EQ(as->rank, c.rank) << c.text;
    EXPECT_EQ(as->type, c.type) << c.text;
    std::string lower;
    for (int i = 0; i < as->rank; i++) {
      if (i > 0) lower += " ";
      lower += as->lower[i] == nullptr ? "-" : int_value(as->lower[i]);
    }
    EXPECT_EQ(lower, c.lower) << c.text;
    zor_free_array_spec(as);
  }
  load("(2+3)");
  zor_array_spec *as = nullptr;
  ASSERT_EQ(zor_match_array_spec(&as), MATCH_YES);
  // The bound is already reduced to a constant when the matcher returns: 2+3 is 5, and the size is
  // 5 - 1 + 1.
  EXPECT_EQ(int_value(as->upper[0]), "5");
  EXPECT_EQ(text(zor_array_spec_size(as)), "5");
  zor_free_array_spec(as);
}

// The dimensions read so far decide the message. "(2, :)" fails as explicit, "(:, 3)" as deferred
// and "(2:, 3)" as assumed shape, although in each the second dimension is the one that does not
// fit. A "*" is accepted only in the last place, and the eighth dimension is one too many.
TEST_F(ArrayTest, SpecificationErrors) {
  const struct {
    const char *text, *message;
  } cases[] = {
      {"(2, :)", "Bad array specification for an explicitly shaped array at (1)"},
      {"(*, 10)", "Bad specification for assumed size array at (1)"},
      {"(:, 3)", "Bad specification for deferred shape array at (1)"},
      {"(2:, 3)", "Bad array specification for assumed shape array at (1)"},
      {"(1,2,3,4,5,6,7,8)", "Array specification at (1) has more than 7 dimensions"},
      {"(1 2)", "Expected another dimension in array declaration at (1)"},
      {"(,)", "Expected expression in array specification at (1)"},
  };
  for (const auto &c : cases) {
    load(c.text);
    zor_array_spec *as = nullptr;
    EXPECT_EQ(zor_match_array_spec(&as), MATCH_ERROR) << c.text;
    EXPECT_EQ(pending(), c.message) << c.text;
  }
}

TEST_F(ArrayTest, CoarraySpecifications) {
  load("[:, :]");
  zor_coarray_spec *cas = nullptr;
  ASSERT_EQ(zor_match_coarray_spec(&cas), MATCH_YES) << pending();
  EXPECT_EQ(cas->type, CAS_DEFERRED);
  EXPECT_EQ(cas->rank, 2);
  zor_free_coarray_spec(cas);

  load("[2, 0:*]");
  // The last codimension has to be "*", and it may carry its own lower bound, here 0. With a plain
  // number in that place, as in "[2, 3]", the whole specification is refused.
  ASSERT_EQ(zor_match_coarray_spec(&cas), MATCH_YES) << pending();
  EXPECT_EQ(cas->type, CAS_ASSUMED);
  EXPECT_EQ(cas->rank, 2);
  EXPECT_EQ(int_value(cas->lower[1]), "0");
  zor_free_coarray_spec(cas);

  load("[2, 3]");
  EXPECT_EQ(zor_match_coarray_spec(&cas), MATCH_ERROR);
  EXPECT_EQ(pending(), "Coarray specification at (1) must be assumed-size");
  load("[*, 3]");
  EXPECT_EQ(zor_match_coarray_spec(&cas), MATCH_ERROR);
  EXPECT_EQ(pending(), "Syntax error in coarray specification at (1)");
  load("[:, 3]");
  EXPECT_EQ(zor_match_coarray_spec(&cas), MATCH_ERROR);
  EXPECT_EQ(pending(), "Syntax error in deferred coarray specification at (1)");
}

// The kind of the whole reference follows from its subscripts: all elements give an element, and a
// range or a vector makes it a section. Nothing here says what f is, so f(1) may be a scalar or an
// array, and the reference stays unknown until that is settled.
TEST_F(ArrayTest, ReferenceKinds) {
  const struct {
    const char *text;
    ar_type type;
    const char *dims;  // E element, R range, V vector, U unknown
  } cases[] = {
      {"(1, 2)", AR_ELEMENT, "EE"},
      {"(1:2, 3)", AR_SECTION, "RE"},
      {"(:)", AR_SECTION, "R"},
      {"(::2)", AR_SECTION, "R"},
      {"((/1, 2/))", AR_SECTION, "V"},
      {"(i)", AR_ELEMENT, "E"},
      {"(f(1))", AR_UNKNOWN, "U"},
      {"(i + [1, 2])", AR_SECTION, "V"},
  };
  for (const auto &c : cases) {
    load(c.text);
    zor_array_ref ar;
    ASSERT_EQ(zor_match_array_ref(&ar, 0), MATCH_YES) << c.text << ": " << pending();
    EXPECT_EQ(ar.type, c.type) << c.text;
    std::string dims;
    // The dimension type indexes the string directly, so this depends on element, range, vector
    // and unknown having the values 1 to 4. A 0 would show up as "?".
    for (int i = 0; i < ar.dimen; i++) dims += "?ERVU"[ar.dimen_type[i]];
    EXPECT_EQ(dims, c.dims) << c.text;
    // Frees every slot and not just the first ar.dimen, so after a match the unused ones have to
    // be null.
    for (int i = 0; i < ZOR_MAX_DIMENSIONS; i++) {
      zor_free_expr(ar.start[i]);
      zor_free_expr(ar.end[i]);
      zor_free_expr(ar.stride[i]);
    }
  }
  const struct {
    const char *text, *message;
  } errors[] = {
      {"(1:2:)", "Expected array subscript stride at (1)"},
      {"(1, )", "Expected array subscript at (1)"},
      {"(1; 2)", "Invalid form of array reference at (1)"},
      {"(1,2,3,4,5,6,7,8)", "Array reference at (1) cannot have more than 7 dimensions"},
  };
  for (const auto &c : errors) {
    load(c.text);
    zor_array_ref ar;
    EXPECT_EQ(zor_match_array_ref(&ar, 0), MATCH_ERROR) << c.text;
    EXPECT_EQ(pending(), c.message) << c.text;
  }
}

// Matches a constructor from `text` and expands it.
zor_expr *expanded(ExprTest *t, const std::string &source, zor_try *result) {
  zor_expr *e = t->expr(source);
  // *result is not written on this path, so a caller has to look at the returned pointer before it
  // trusts the result.
  if (e == nullptr) return nullptr;
  *result = e->type == EXPR_ARRAY ? zor_expand_constructor(e) : FAILURE;
  return e;
}

// The inner loop runs fastest, and its bounds may use the outer variable: with i from 1 to 3, j
// gives 1, then 1,2, then 1,2,3. A step of -3 from 10 gives 10, 7, 4 and 1, and bounds 1 to 0 give
// no elements without an error. Nested constructors are flattened into one list.
TEST_F(ArrayTest, ConstructorsExpand) {
  const struct {
    const char *text, *elements;
  } cases[] = {
      {"[(i, i=10, 1, -3)]", "10,7,4,1"},
      {"(/ (i, i = 1, 0) /)", ""},
      {"[1, (2*j, j=1,3), 9]", "1,2,4,6,9"},
      {"[((i*10+j, j=1,2), i=1,2)]", "11,12,21,22"},
      {"[((j, j=1,i), i=1,3)]", "1,1,2,1,2,3"},
      {"[[1, 2], [3]]", "1,2,3"},
  };
  for (const auto &c : cases) {
    zor_try t;
    zor_expr *e = expanded(this, c.text, &t);
    ASSERT_NE(e, nullptr) << c.text;
    EXPECT_EQ(t, SUCCESS) << c.text << ": " << pending();
    EXPECT_EQ(elements(e), c.elements) << c.text;
    EXPECT_TRUE(zor_expanded_ac(e)) << c.text;
    // The expected size is the number of commas plus one: "1,2,4,6,9" has four, so 5. The empty
    // list needs its own case, as it would otherwise count as 1.
    EXPECT_EQ(text(zor_array_size(e)), std::to_string(c.elements[0] == 0 ? 0 : 1 +
                                                       std::count(c.elements, c.elements + strlen(c.elements), ',')))
        << c.text;
    zor_free_expr(e);
  }
}

TEST_F(ArrayTest, ConstructorMessages) {
  const struct {
    const char *text, *message;
  } cases[] = {
      {"(/ /)", "Empty array constructor at (1) is not allowed"},
      {"[ ]", "Empty array constructor at (1) is not allowed"},
      {"[1, 2", "Syntax error in array constructor at (1)"},
      {"[(1, 2, 3, 4)]", "Syntax error in array constructor at (1)"},
      {"[((i, i=1,2), i=1,2)]", "DO-iterator 'i' at (1) is inside iterator of the same name"},
      {"[(x, x=1,2)]", "Iterator variable 'x' at (1) must be of type INTEGER"},
  };
  for (const auto &c : cases) EXPECT_EQ(expr_error(c.text), c.message) << c.text;

  // A zero step passes the matcher and fails only on expansion, unlike the cases above. Starting
  // from SUCCESS makes the test fail if expanded returns null and never writes t.
  zor_try t = SUCCESS;
  zor_expr *e = expanded(this, "[(i, i = 1, 10, 0)]", &t);
  EXPECT_EQ(t, FAILURE);
  EXPECT_EQ(pending(), "Iterator step at (1) cannot be zero");
  zor_free_expr(e);
}

// "(1, 2)" begins just like an implied DO list, and only the absence of an iterator shows that it
// is a complex constant.
TEST_F(ArrayTest, ComplexInsideConstructorIsNoImpliedDo) {
  zor_expr *e = expr("[(1, 2), (3.0, 4.0)]");
  ASSERT_NE(e, nullptr);
  ASSERT_NE(zor_constructor_list(e), nullptr);
  EXPECT_EQ(zor_constructor_list(e)->expr->ts.type, BT_COMPLEX);
  zor_free_expr(e);
}

TEST_F(ArrayTest, ElementsFoundByWalkingAndByIndex) {
  // Indexes count from 0 over the elements the iterator would produce: 1, 4, 9 and then 5. The
  // constructor is not expanded first, and index 4 lies past the end, so it gives null. Each
  // element returned is the caller's to free.
  zor_expr *e = expr("(/ (i*i, i=1,3), 5 /)");
  zor_expr *x = zor_get_array_element(e, 1);
  EXPECT_EQ(int_value(x), "4");
  zor_free_expr(x);
  x = zor_get_array_element(e, 3);
  EXPECT_EQ(int_value(x), "5");
  zor_free_expr(x);
  EXPECT_EQ(zor_get_array_element(e, 4), nullptr);
  zor_free_expr(e);

  // A large flat constant array is indexed in constant time.
  std::string big = "[0";
  // A break after every 15 numbers keeps the lines at roughly 90 characters, well inside the
  // free-form width. The leading "&" joins the parts without adding blanks.
  for (int i = 1; i < 100000; i++) big += "," + std::to_string(i) + (i % 15 == 0 ? "&\n&" : "");
  big += "]";
  e = expr(big);
  long sum = 0;
  // Walking the list from its start for each index would take about 5,000,000,000 steps here.
  for (int i = 0; i < 100000; i++) {
    x = zor_get_array_element(e, i);
    // The conversion is given a copy, so the element keeps its own value for zor_free_expr to
    // release.
    sum += bi_to_int(big_copy(x->value.integer));
    zor_free_expr(x);
  }
  EXPECT_EQ(sum, 99999L * 100000 / 2);
  zor_free_expr(e);
}

TEST_F(ArrayTest, ExpansionBudget) {
  // A constructor of about 2^31 elements is counted, not expanded (an
  // expansion would run into the test's time-out).
  zor_expr *e = expr("[(i, i=1, 2147483647)]");
  EXPECT_EQ(text(zor_array_size(e)), "2147483647");
  // The mode is global, so it is restored before the checks, and the expansions further down run
  // in the normal mode. Only under SIMP_INIT does a constructor beyond the budget produce a
  // message.
  simp_t saved = zor_simplify_mode;
  zor_simplify_mode = SIMP_INIT;
  EXPECT_EQ(zor_expand_constructor(e), FAILURE);
  zor_simplify_mode = saved;
  EXPECT_EQ(pending(),
            "Array constructor at (1) has more than 16777216 elements and cannot be expanded");
  // A failed expansion leaves the iterator in place, so the constructor does not pass for an
  // expanded one.
  EXPECT_FALSE(zor_expanded_ac(e));
  zor_free_expr(e);

  // Nested loops whose inner bounds follow the outer variable stop at the
  // budget without a message outside initialisation expressions.
  e = expr("[((j, j=1,i), i=1,100000)]");
  EXPECT_EQ(zor_expand_constructor(e), FAILURE);
  EXPECT_EQ(pending(), "");
  zor_free_expr(e);
  e = expr("[((j, j=1,i), i=1,3000)]");
  // 3000 * 3001 / 2 = 4501500, which stays below the budget.
  EXPECT_EQ(text(zor_array_size(e)), "4501500");
  zor_free_expr(e);
  // An empty body looped over a huge range is an empty array at once.
  e = expr("[((j, j=1,0), i=1,2147483647)]");
  EXPECT_EQ(zor_expand_constructor(e), SUCCESS);
  EXPECT_EQ(elements(e), "");
  zor_free_expr(e);
}

// The first element sets the type, the kind and the character length, and later ones are compared
// with it; nothing is converted, so 2.0 after 1 is an error. On success the constructor itself
// carries the elements' type.
TEST_F(ArrayTest, ConstructorTypes) {
  zor_expr *e = expr("(/ 'ab', 'abc' /)");
  EXPECT_EQ(zor_check_constructor_type(e), FAILURE);
  EXPECT_EQ(pending(), "Element in character array constructor at (1) has length 3 instead of 2");
  zor_free_expr(e);

  e = expr("[1, 2.0]");
  EXPECT_EQ(zor_check_constructor_type(e), FAILURE);
  EXPECT_EQ(pending(), "Element in INTEGER(4) array constructor at (1) is REAL(4)");
  zor_free_expr(e);

  e = expr("[1, 2, 3]");
  EXPECT_EQ(zor_check_constructor_type(e), SUCCESS);
  EXPECT_EQ(e->ts.type, BT_INTEGER);
  zor_free_expr(e);
}

TEST_F(ArrayTest, SectionSizesAndConformance) {
  load("a(2:10:3) a(5:1) a(:) b");
  zor_symbol *a;
  // The symbol is completed by hand before any matching, so that zor_match_variable meets a
  // declared array with bounds 1 to 10 and not an unknown name.
  ASSERT_EQ(zor_get_symbol("a", nullptr, &a), 0);
  auto *as = static_cast<zor_array_spec *>(zor_getmem(sizeof(zor_array_spec)));
  as->rank = 1;
  as->type = AS_EXPLICIT;
  as->lower[0] = zor_int_expr(1);
  as->upper[0] = zor_int_expr(10);
  a->as = as;
  a->attr.dimension = 1;
  a->ts.type = BT_REAL;
  a->ts.kind = 4;
  a->attr.flavor = FL_VARIABLE;
  const char *sizes[] = {"3", "0", "10"};
  zor_expr *v[3];
  for (int i = 0; i < 3; i++) {
    // Each match goes on where the previous one stopped on the same line. 2:10:3 selects 2, 5 and
    // 8, so 3 elements; 5:1 selects none, and the bare colon takes all 10.
    ASSERT_EQ(zor_match_variable(&v[i], 0, 0, 0), MATCH_YES) << pending();
    EXPECT_EQ(text(zor_array_size(v[i])), sizes[i]);
    EXPECT_EQ(v[i]->rank, 1);
  }
  // The given text opens the message, and the two extents follow in argument order.
  EXPECT_EQ(zor_check_conformance("Array assignment", v[0], v[2]), FAILURE);
  EXPECT_EQ(pending(), "Array assignment at (1) has different shape on dimension 1 (3/10)");
  EXPECT_EQ(zor_check_conformance("Array assignment", v[2], v[2]), SUCCESS);
  for (zor_expr *x : v) zor_free_expr(x);
}

}  // namespace

namespace {

TEST_F(ArrayTest, SpecificationUtilities) {
  load("(2:5, 3) (2:5, 3) (1:4, 3) (n)");
  zor_array_spec *a, *b, *c, *d;
  ASSERT_EQ(zor_match_array_spec(&a), MATCH_YES);
  ASSERT_EQ(zor_match_array_spec(&b), MATCH_YES);
  ASSERT_EQ(zor_match_array_spec(&c), MATCH_YES);
  ASSERT_EQ(zor_match_array_spec(&d), MATCH_YES);
  EXPECT_EQ(zor_compare_array_spec(a, b), 1);
  // Both have extents 4 and 3, but 2:5 is not 1:4: the comparison looks at the bounds and not at
  // the sizes. Two null specifications count as equal, and null never equals a real one.
  EXPECT_EQ(zor_compare_array_spec(a, c), 0);
  EXPECT_EQ(zor_compare_array_spec(nullptr, nullptr), 1);
  EXPECT_EQ(zor_compare_array_spec(a, nullptr), 0);
  EXPECT_EQ(zor_constant_array_spec(a, 1), 1);
  // The bound n is a variable, so the specification is not constant and its extent cannot be
  // computed; the size functions report that with null, shown as "none".
  EXPECT_EQ(zor_constant_array_spec(d, 1), 0);
  EXPECT_EQ(pending(), "Array bound at (1) must be constant");
  EXPECT_EQ(text(zor_spec_dimen_size(a, 0)), "4");
  EXPECT_EQ(text(zor_spec_dimen_size(d, 0)), "none");
  EXPECT_EQ(text(zor_array_spec_size(a)), "12");

  zor_array_spec *copy = zor_copy_array_spec(a);
  // The copy owns bounds of its own, which is why it is freed alongside the original at the end.
  EXPECT_NE(copy->lower[0], a->lower[0]);
  EXPECT_EQ(zor_compare_array_spec(a, copy), 1);

  // A section's extents on the explicit-shape specification.
  load("(3:5, 2)");
  zor_array_ref ar;
  ASSERT_EQ(zor_match_array_ref(&ar, 0), MATCH_YES);
  bignum shape[ZOR_MAX_DIMENSIONS] = {};
  int rank = -1;
  // Only section dimensions count for the rank: the subscript 2 picks one element and drops its
  // dimension, leaving 3:5 with 3 elements. rank starts at -1 so that a call that never sets it is
  // noticed.
  EXPECT_EQ(zor_array_ref_shape(&ar, a, shape, &rank), SUCCESS);
  EXPECT_EQ(rank, 1);
  EXPECT_EQ(text(shape[0]), "3");
  for (int i = 0; i < ZOR_MAX_DIMENSIONS; i++) {
    zor_free_expr(ar.start[i]);
    zor_free_expr(ar.end[i]);
  }
  for (zor_array_spec *x : {a, b, c, d, copy}) zor_free_array_spec(x);
}

TEST_F(ArrayTest, BuiltConstructors) {
  load("");
  zor_typespec ts{};
  ts.type = BT_INTEGER;
  ts.kind = 4;
  zor_expr *e = zor_start_constructor(&ts, nullptr);
  EXPECT_EQ(e->rank, 1);
  // Appends 1, 4 and 9 in order, with no source text behind them.
  for (int i = 1; i <= 3; i++) zor_append_constructor(e, zor_int_expr(i * i));
  EXPECT_EQ(elements(e), "1,4,9");
  zor_expr *copy = zor_copy_expr(e);
  zor_expr *x = zor_get_array_element(copy, 2);
  EXPECT_EQ(int_value(x), "9");
  zor_free_expr(x);
  EXPECT_TRUE(zor_constant_constructor(copy));
  zor_free_expr(copy);
  // Appending a logical to an integer constructor is an internal error that ends the process with
  // code 3. It runs in a child process, so e is unchanged here and is still freed below.
  EXPECT_EXIT(zor_append_constructor(e, zor_logical_expr(1)), testing::ExitedWithCode(3),
              "New node has wrong kind");
  zor_free_expr(e);
}

}  // namespace
