// The array folders against hand-computed results: RESHAPE's element
// placement under ORDER and PAD, TRANSPOSE, SIZE and SHAPE of constant
// arrays, LBOUND and UBOUND of declared arrays and sections, NULL, and the
// messages of arguments that cannot give a result.

#include "intrinsic_fixture.h"

#include "parse/parse.h"

namespace {

class ArrayFoldTest : public IntrinsicTest {
 public:
  // A folded constant as text; an array as its elements in array element
  // order followed by its extents: "[1,2](2)".
  static std::string array_value(zor_expr *e) {
    if (e == nullptr) return "<none>";
    if (e->type == EXPR_FUNCTION) return "<no>";
    if (e->type != EXPR_ARRAY) return value(e);
    std::string s = "[";
    for (zor_constructor *c = zor_constructor_list(e); c != nullptr; c = c->next)
      s += (c == e->value.constructor.c ? "" : ",") +
           (c->iterator != nullptr ? std::string("<iter>") : value(c->expr));
    s += "](";
    for (int d = 0; d < e->rank; d++)
      s += (d > 0 ? "," : "") +
           (e->shape == nullptr || e->shape[d] == nullptr ? std::string("?")
                                                          : bi_to_string(big_copy(e->shape[d])));
    return s + ")";
  }

  // Resolves the intrinsic references among the arguments, innermost
  // first, and then the reference itself, as the simplification walk does.
  static match resolve(zor_expr *e) { return resolve_call(e); }

  // Only a function reference is resolved; a text that parses to something else gives "<no
  // match>". The result is copied into a string before the expression is freed.
  std::string folded_array(const std::string &text) {
    zor_expr *e = expr(text);
    match m = e != nullptr && e->type == EXPR_FUNCTION ? resolve(e) : MATCH_NO;
    std::string s = m == MATCH_YES ? array_value(e) : m == MATCH_ERROR ? "<error>" : "<no match>";
    zor_free_expr(e);
    return s;
  }

  // `call` folded after the declaration `decl` on the line before it.
  std::string declared(const std::string &decl, const std::string &call_text) {
    // Both lines are loaded together, and the order of the next steps matters: the declaration is
    // matched, its symbols are committed, and only then does the parser advance to the call, which
    // must find the declared bounds.
    load(decl + "\n" + call_text);
    if (zor_match_data_decl() != MATCH_YES) return "<bad declaration: " + pending() + ">";
    zor_commit_symbols();
    zor_advance_line();
    zor_expr *e = nullptr;
    // A parse failure returns its own text together with the pending message, so a mistyped table
    // row cannot be taken for a folder's "<error>".
    if (zor_match_expr(&e) != MATCH_YES) return "<bad call: " + pending() + ">";
    match m = e->type == EXPR_FUNCTION ? resolve(e) : MATCH_NO;
    std::string s = m == MATCH_YES ? array_value(e) : m == MATCH_ERROR ? "<error>" : "<no match>";
    zor_free_expr(e);
    return s;
  }
};

}  // namespace

TEST_F(ArrayFoldTest, ReshapePlacesElements) {
  // ORDER lists the dimensions from fastest to slowest varying. With [2,2,2] and order=[3,1,2],
  // values 1 and 2 go to (1,1,1) and (1,1,2), and 3 and 4 to (2,1,1) and (2,1,2). Read back with
  // the first subscript fastest, that gives 1,3,5,7,2,4,6,8. PAD continues the source sequence
  // before placement: three values and pad=[8,9] fill six places as 1,2,3,8,9,8. The last row has
  // extents whose product without the zero would exceed 32 bits, yet it must fold to an empty
  // array.
  static const fold_case cases[] = {
      {"reshape([1, 2, 3, 4, 5, 6], [2, 3])", "[1_4,2_4,3_4,4_4,5_4,6_4](2,3)"},
      // ORDER=[2,1] fills row by row.
      {"reshape([1, 2, 3, 4, 5, 6], [2, 3], order=[2, 1])", "[1_4,4_4,2_4,5_4,3_4,6_4](2,3)"},
      {"reshape([1, 2, 3, 4, 5, 6], [3, 2], order=[2, 1])", "[1_4,3_4,5_4,2_4,4_4,6_4](3,2)"},
      {"reshape([1, 2, 3, 4, 5, 6, 7, 8], [2, 2, 2], order=[3, 1, 2])",
       "[1_4,3_4,5_4,7_4,2_4,4_4,6_4,8_4](2,2,2)"},
      {"reshape([1, 2, 3, 4], [2, 2], order=[1, 2])", "[1_4,2_4,3_4,4_4](2,2)"},
      // PAD repeats as often as needed.
      {"reshape([1, 2], [2, 2], pad=[0])", "[1_4,2_4,0_4,0_4](2,2)"},
      {"reshape([1, 2, 3], [2, 3], pad=[8, 9])", "[1_4,2_4,3_4,8_4,9_4,8_4](2,3)"},
      {"reshape([1, 2, 3], [2, 2], [7, 8], [2, 1])", "[1_4,3_4,2_4,7_4](2,2)"},
      // A longer SOURCE is cut; nested constructors are flattened first.
      {"reshape([1, 2, 3, 4, 5], [2, 2])", "[1_4,2_4,3_4,4_4](2,2)"},
      {"reshape([[1, 2], [3, 4]], [4])", "[1_4,2_4,3_4,4_4](4)"},
      {"reshape([1_8, -2_8], [1, 2])", "[1_8,-2_8](1,2)"},
      {"reshape(['ab', 'cd'], [1, 2])", "['ab'_1,'cd'_1](1,2)"},
      {"reshape([.true.], [1], order=[1])", "[.true._4](1)"},
      // A zero extent gives no elements, whatever SOURCE and PAD hold.
      {"reshape([1, 2], [3, 0])", "[](3,0)"},
      {"reshape([1], [0, 50000000, 50000000])", "[](0,50000000,50000000)"},
  };
  for (const fold_case &c : cases) EXPECT_EQ(folded_array(c.call), c.value) << c.call;
}

TEST_F(ArrayFoldTest, TransposeShapeAndSize) {
  static const fold_case cases[] = {
      {"transpose(reshape([1, 2, 3, 4, 5, 6], [2, 3]))", "[1_4,3_4,5_4,2_4,4_4,6_4](3,2)"},
      {"transpose(reshape([1, 2], [1, 2]))", "[1_4,2_4](2,1)"},
      {"shape(reshape([1, 2, 3, 4, 5, 6], [3, 2]))", "[3_4,2_4](2)"},
      {"shape([1, 2, 3])", "[3_4](1)"},
      {"shape(5)", "[](0)"},
      {"size([1, 2, 3])", "3_4"},
      {"size(reshape([1, 2, 3, 4, 5, 6], [2, 3]))", "6_4"},
      {"size(reshape([1, 2, 3, 4, 5, 6], [2, 3]), 2)", "3_4"},
      {"size(reshape([1], [4, 0]), 1)", "4_4"},
  };
  for (const fold_case &c : cases) EXPECT_EQ(folded_array(c.call), c.value) << c.call;
}

TEST_F(ArrayFoldTest, UnfoldableReferencesStayCalls) {
  // Not constant, or larger than one constructor may hold outside an
  // initialization expression.
  for (const char *text : {"reshape([1, n], [2])", "reshape([1, 2], [n])",
                           "reshape([0], [5000, 5000], pad=[0])"})
    EXPECT_EQ(folded_array(text), "<no>") << text;
  EXPECT_EQ(declared("real :: x(n, 2)", "transpose(x)"), "<no>");
  EXPECT_EQ(declared("real :: x(n)", "size(x)"), "<no>");
  EXPECT_EQ(declared("real :: x(n)", "shape(x)"), "<no>");
  EXPECT_EQ(declared("real, allocatable :: x(:)", "lbound(x)"), "<no>");
}

// The argument checks run before the folders: a scalar where an array is
// required, a DIM beyond the rank of a declared array, or a DIM of SIZE of
// another kind than the default integer fail to match at all.
TEST_F(ArrayFoldTest, ChecksComeBeforeTheFolders) {
  static const fold_case cases[] = {
      {"transpose(7)", "'matrix' argument of 'transpose' intrinsic at (1) must be of rank 2"},
      {"size(reshape([1, 2, 3, 4, 5, 6], [2, 3]), 1_8)",
       "'dim' argument of 'size' intrinsic at (1) must be of kind 4"},
      {"size(5)", "'array' argument of 'size' intrinsic at (1) must be an array"},
      {"reshape([1], [1, 1, 1, 1, 1, 1, 1, 1])",
       "'shape' argument of 'reshape' intrinsic at (1) has more than 7 elements"},
      {"reshape([1, 2, 3, 4], [2, 2], order=[1])",
       "'order' argument of 'reshape' intrinsic at (1) must have the same size as the 'shape' "
       "argument"},
      {"reshape([1, 2, 3, 4], [2, 2], order=[1, 2, 3])",
       "'order' argument of 'reshape' intrinsic at (1) must have the same size as the 'shape' "
       "argument"},
  };
  for (const fold_case &c : cases) EXPECT_EQ(call_error(c.call), c.value) << c.call;
}

TEST_F(ArrayFoldTest, BoundsOfDeclaredArrays) {
  struct bound_case {
    const char *decl, *call, *value;
  };
  static const bound_case cases[] = {
      {"integer :: a(0:3, -2:5)", "lbound(a, 1)", "0_4"},
      {"integer :: a(0:3, -2:5)", "lbound(a, 2)", "-2_4"},
      {"integer :: a(0:3, -2:5)", "ubound(a, 2)", "5_4"},
      {"integer :: a(0:3, -2:5)", "lbound(a)", "[0_4,-2_4](2)"},
      {"integer :: a(0:3, -2:5)", "ubound(a)", "[3_4,5_4](2)"},
      {"integer :: a(0:3, -2:5)", "size(a)", "32_4"},
      {"integer :: a(0:3, -2:5)", "size(a, 2)", "8_4"},
      {"integer :: a(0:3, -2:5)", "shape(a)", "[4_4,8_4](2)"},
      // A dimension of zero extent has bounds 1 and 0; the others keep theirs.
      {"integer :: z(5:4)", "lbound(z, 1)", "1_4"},
      {"integer :: z(5:4)", "ubound(z, 1)", "0_4"},
      {"integer :: z(3:5, 5:4)", "lbound(z)", "[3_4,1_4](2)"},
      {"integer :: z(3:5, 5:4)", "ubound(z)", "[5_4,0_4](2)"},
      {"integer :: z(3:5, 5:4)", "size(z)", "0_4"},
      // Sections count only their non-element subscripts and start at 1.
      {"integer :: a(0:9, 4)", "lbound(a(2:7, 3), 1)", "1_4"},
      {"integer :: a(0:9, 4)", "ubound(a(2:7, 3), 1)", "6_4"},
      {"integer :: a(0:9, 4)", "ubound(a(1:9:3, :))", "[3_4,4_4](2)"},
      {"integer :: a(0:9, 4)", "ubound(a(9:1:-4, 2:))", "[3_4,3_4](2)"},
      {"integer :: a(0:9, 4)", "ubound(a(5:4, 1:4))", "[0_4,4_4](2)"},
      {"integer :: a(0:9, 4)", "ubound(a(:7, 2), 1)", "8_4"},
      {"integer :: a(0:9, 4)", "shape(a(2:7, 1:4:2))", "[6_4,2_4](2)"},
      // Bounds that are not constant, or not declared, stay calls.
      {"integer :: b(n)", "ubound(b, 1)", "<no>"},
      {"integer :: b(n)", "lbound(b, 1)", "1_4"},
      {"integer, allocatable :: c(:)", "lbound(c, 1)", "<no>"},
      {"integer, pointer :: c(:, :)", "ubound(c)", "<no>"},
      {"integer(8) :: h(-3000000000_8:1)", "ubound(h, 1)", "1_4"},
      // A named constant keeps its declared bounds, a section of it has
      // bounds 1 to its extents.
      {"integer, parameter :: p(2, 0:2) = 0", "lbound(p, 2)", "0_4"},
      {"integer, parameter :: p(2, 0:2) = 0", "ubound(p)", "[2_4,2_4](2)"},
      {"integer, parameter :: p(-1:0) = [5, 6]", "lbound(p(:))", "[1_4](1)"},
  };
  for (const bound_case &c : cases)
    EXPECT_EQ(declared(c.decl, c.call), c.value) << c.decl << " / " << c.call;
}

// The bounds folders' own messages come only where the argument checks
// pass; the DIM of a declared array and a scalar ARRAY are the checks'.
TEST_F(ArrayFoldTest, BoundMessages) {
  struct bound_case {
    const char *decl, *call, *got, *message;
  };
  static const bound_case cases[] = {
      {"integer :: a(2, 3)", "lbound(a, 3)", "<no match>", "DIM parameter at (1) is out of range"},
      {"integer :: a(2, 3)", "ubound(a, 0)", "<no match>", "DIM parameter at (1) is out of range"},
      {"integer :: a(2, 3)", "ubound(a(1, :), 2)", "<no match>",
       "DIM parameter at (1) is out of range"},
      {"integer :: a(2, 3)", "lbound(a, 4000000000_8)", "<no match>",
       "DIM parameter at (1) is out of range"},
      {"integer, parameter :: s = 1", "lbound(s)", "<no match>",
       "'array' argument of 'lbound' intrinsic at (1) must be an array"},
      {"integer :: a(2, 3)", "ubound(a(1, 2))", "<no match>",
       "'array' argument of 'ubound' intrinsic at (1) must be an array"},
      {"integer, parameter :: s = 2", "size(s)", "<no match>",
       "'array' argument of 'size' intrinsic at (1) must be an array"},
      {"integer :: a(2, 3)", "size(a, 3)", "<no match>", "DIM parameter at (1) is out of range"},
      {"integer(8) :: h(3000000000_8)", "ubound(h, 1)", "<error>", "<counted>"},
  };
  for (const bound_case &c : cases) {
    std::string got = declared(c.decl, c.call);
    EXPECT_EQ(got, c.got) << c.decl << " / " << c.call;
    if (std::string(c.message) == "<counted>") {
      // An overflowing result is reported at once, not left pending.
      int warnings, errors;
      zor_get_errors(&warnings, &errors);
      EXPECT_EQ(errors, 1) << c.call;
      continue;
    }
    EXPECT_EQ(pending(), c.message) << c.decl << " / " << c.call;
  }
}

TEST_F(ArrayFoldTest, ReshapeMessages) {
  static const fold_case cases[] = {
      {"reshape([1, 2, 3, 4], [2, -2])", "Shape specification at (1) cannot be negative"},
      {"reshape([1], [integer ::])", "Shape specification at (1) cannot be the null array"},
      {"reshape([1, 2], [2, 2])", "PAD parameter required for short SOURCE parameter at (1)"},
      {"reshape([1], [2], pad=[integer ::])",
       "PAD parameter required for short SOURCE parameter at (1)"},
      {"reshape([1, 2, 3, 4], [2, 2], order=[0, 1])",
       "ORDER parameter of RESHAPE at (1) is out of range"},
      {"reshape([1, 2, 3, 4], [2, 2], order=[1, 3])",
       "ORDER parameter of RESHAPE at (1) is out of range"},
      {"reshape([1, 2, 3, 4], [2, 2], order=[1_8, 3000000000_8])",
       "Error in ORDER parameter of RESHAPE at (1)"},
      {"reshape([1, 2, 3, 4], [2, 2], order=[2, 2])", "Invalid permutation in ORDER parameter at (1)"},
      {"reshape([0], [50000, 50000], pad=[0])", "Reshaped array too large at (1)"},
      {"reshape([0], [46341, 46341], pad=[0])", "Reshaped array too large at (1)"},
  };
  for (const fold_case &c : cases) {
    EXPECT_EQ(folded_array(c.call), "<error>") << c.call;
    EXPECT_EQ(pending(), c.value) << c.call;
  }
}

TEST_F(ArrayFoldTest, ResultsTooLargeForAConstantAreRefusedInInitializations) {
  // The mode is shared state that the folders read. It is restored as soon as the result is held
  // as text, before the expectations, so that later tests do not run in initialization mode.
  simp_t saved = zor_simplify_mode;
  zor_simplify_mode = SIMP_INIT;
  std::string got = folded_array("reshape([0], [5000, 5000], pad=[0])");
  zor_simplify_mode = saved;
  EXPECT_EQ(got, "<error>");
  EXPECT_EQ(pending(), "Reshaped array too large at (1)");
}

TEST_F(ArrayFoldTest, NullTakesTheMoldsTypeAndRank) {
  match m;
  // Without a mold there is nothing to take a type from, so the type stays BT_UNKNOWN.
  zor_expr *e = call("null()", &m);
  ASSERT_EQ(m, MATCH_YES);
  EXPECT_EQ(e->type, EXPR_NULL);
  EXPECT_EQ(e->ts.type, BT_UNKNOWN);
  zor_free_expr(e);

  // The steps are those of declared(), written out because the test needs the node itself:
  // array_value() would not show its type, kind and rank. The checks are ASSERTs because e still
  // holds the freed pointer until zor_match_expr succeeds.
  load("real(8), pointer :: p(:, :)\nnull(p)");
  ASSERT_EQ(zor_match_data_decl(), MATCH_YES) << pending();
  zor_commit_symbols();
  zor_advance_line();
  ASSERT_EQ(zor_match_expr(&e), MATCH_YES);
  ASSERT_EQ(zor_intrinsic_func_interface(e, 1), MATCH_YES);
  // The call node itself has become the null expression, carrying the real(8) type and rank 2 of
  // p.
  EXPECT_EQ(e->type, EXPR_NULL);
  EXPECT_EQ(e->ts.type, BT_REAL);
  EXPECT_EQ(e->ts.kind, 8);
  EXPECT_EQ(e->rank, 2);
  zor_free_expr(e);
}
