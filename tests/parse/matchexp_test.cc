// Unit tests of the operator grammar: precedence, associativity, folding
// as the tree is built, the messages, and the limits on deep or long
// expressions.

#include <string>

#include "primary_fixture.h"

namespace {

using MatchexpTest = ExprTest;

// The shape of a tree in prefix form: operators by name, leaves by their
// symbol's name or constant value.
std::string shape(const zor_expr *e) {
  if (e == nullptr) return "-";
  switch (e->type) {
  case EXPR_CONSTANT:
    // The conversion is given a copy, so the tree keeps its own number.
    if (e->ts.type == BT_INTEGER) return bi_to_string(big_copy(e->value.integer));
    if (e->ts.type == BT_LOGICAL) return e->value.logical ? "T" : "F";
    // Other constants all print as "c", so a test that cares about a real value has to use
    // real_equals.
    return "c";
  case EXPR_VARIABLE:
  case EXPR_UNKNOWN:
    return e->symbol->name;
  case EXPR_OP: {
    // Indexed directly by the operator's enum value, so the order must follow the enum: a new or
    // moved operator needs the same change here.
    static const char *const names[] = {"uplus", "neg", "add", "sub", "mul", "div", "pow",
                                        "cat", "and", "or", "eqv", "neqv", "eq", "ne",
                                        "gt", "ge", "lt", "le", "not", "paren", "user"};
    std::string s = names[e->value.op.operator_];
    if (e->value.op.operator_ == INTRINSIC_USER) s += std::string(".") + e->value.op.uop->name;
    s += "(" + shape(e->value.op.op1);
    // A unary operator has no second operand and prints with one argument, as in neg(a).
    if (e->value.op.op2 != nullptr) s += "," + shape(e->value.op.op2);
    return s + ")";
  }
  case EXPR_FUNCTION:
    return std::string(e->value.function.name) + "()";
  default:
    return "?";
  }
}

// Subtraction groups to the left and "**" to the right, and a leading minus covers the whole
// product or power after it. Where the grammar allows no further operator, the match still
// succeeds and stops before it: "a * -b" yields just a, since a sign may not follow "*", and "a <
// b < c" yields lt(a,b), since comparisons do not chain. The `left` column, blanks included, is
// what shows this.
TEST_F(MatchexpTest, PrecedenceAndAssociativity) {
  const struct {
    const char *text, *tree, *left;
  } cases[] = {
      {"a + b * c ** d ** e", "add(a,mul(b,pow(c,pow(d,e))))", ""},
      {"-a*b", "neg(mul(a,b))", ""},
      {"-a**2", "neg(pow(a,2))", ""},
      {"a - b - c", "sub(sub(a,b),c)", ""},
      {"a * -b", "a", " * -b"},
      {".not. a .and. b", "and(not(a),b)", ""},
      {"a .or. b .and. c", "or(a,and(b,c))", ""},
      {"a .eqv. b .or. c", "eqv(a,or(b,c))", ""},
      {"a < b < c", "lt(a,b)", " < c"},
      {"a .eq. b .eq. c", "eq(a,b)", " .eq. c"},
      {"a // b // c", "cat(cat(a,b),c)", ""},
      {"x .myop. y .myop. z", "user.myop(user.myop(x,y),z)", ""},
      {".myop. x", "user.myop(x)", ""},
      {"(x)", "paren(x)", ""},
      {"((x))", "paren(x)", ""},
      {"(i + 1)", "add(i,1)", ""},
      {"x == y .and. z", "and(eq(x,y),z)", ""},
  };
  for (const auto &c : cases) {
    zor_expr *e = expr(c.text);
    EXPECT_EQ(shape(e), c.tree) << c.text;
    EXPECT_EQ(rest(), c.left) << c.text;
    zor_free_expr(e);
  }
}

// Every result is a single constant, so the expected text is a bare value and not a tree. The
// grouping shows in the numbers: "- 2 ** 2" is -(2**2) = -4, and "2 ** 3 ** 2" is 2**9 = 512.
// Integer division drops the fraction, so 7 / 2 is 3, and parentheses around a constant vanish.
TEST_F(MatchexpTest, FoldingAsBuilt) {
  const struct {
    const char *text, *value;
  } cases[] = {
      {"- 2 ** 2", "-4"},
      {"2 ** 3 ** 2", "512"},
      {"1 + 2 * 3", "7"},
      {"(1 + 2) * 3", "9"},
      {"7 / 2", "3"},
      {"1.eq.2", "F"},
      {"2 > 1 .and. .true.", "T"},
      {"-(-(3))", "3"},
  };
  for (const auto &c : cases) {
    zor_expr *e = expr(c.text);
    EXPECT_EQ(shape(e), c.value) << c.text;
    EXPECT_EQ(rest(), "") << c.text;
    zor_free_expr(e);
  }
  // Mixed operands: the integer 1 is added to a real, giving 100001. shape would print only "c"
  // here, so the value is compared as a real.
  zor_expr *e = expr("1.e5 + 1");
  EXPECT_TRUE(real_equals(e, "100001")) << shape(e);
  zor_free_expr(e);
}

// In ".not. .not. a" the second ".not." stands where an operand is due, so it is tried as a
// defined operator and refused because the name is intrinsic. Digits and underscores are refused
// inside the dots, though ordinary names may hold them.
TEST_F(MatchexpTest, Messages) {
  const struct {
    const char *text, *message;
  } cases[] = {
      {"2 **", "Expected exponent in expression at (1)"},
      {"(1 + 2", "Expected a right parenthesis in expression at (1)"},
      {"()", "Syntax error in expression at (1)"},
      {"a +", "Syntax error in expression at (1)"},
      {"a .and_b. c", "Bad character '_' in OPERATOR name at (1)"},
      {"a .and2. c", "Bad character '2' in OPERATOR name at (1)"},
      {".not. .not. a", "The name 'not' cannot be used as a defined operator at (1)"},
      {"a .or. ", "Syntax error in expression at (1)"},
  };
  for (const auto &c : cases) EXPECT_EQ(expr_error(c.text), c.message) << c.text;
}

// The second argument decides how a reserved name is refused. With 0 it is a quiet MATCH_NO that
// leaves the position alone, so the caller can try ".true." as a literal; with 1 it is an error.
// An accepted name comes back in lower case without its dots.
TEST_F(MatchexpTest, DefinedOperatorNames) {
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  load(".true.");
  EXPECT_EQ(zor_match_defined_op_name(name, 0), MATCH_NO);
  EXPECT_EQ(rest(), ".true.");
  load(".true.");
  EXPECT_EQ(zor_match_defined_op_name(name, 1), MATCH_ERROR);
  EXPECT_EQ(pending(), "The name 'true' cannot be used as a defined operator at (1)");
  load(" .Plus. ");
  EXPECT_EQ(zor_match_defined_op_name(name, 0), MATCH_YES);
  EXPECT_STREQ(name, "plus");
}

TEST_F(MatchexpTest, LongSumAcrossContinuationLinesFolds) {
  // 10^6 constant terms over continuation lines fold as they are read.
  std::string text = "0";
  // 20000 lines of 50 terms add 1 a million times to the starting 0. Each term is folded into the
  // running constant, so no tree builds up and the limit of 10000 operators does not apply. A line
  // of 50 terms is about 100 characters long.
  for (int line = 0; line < 20000; line++) {
    text += " &\n";
    for (int i = 0; i < 50; i++) text += "+1";
  }
  // Linear work, well under a second optimised: quadratic work runs into
  // the test's time-out.
  zor_expr *e = expr(text);
  EXPECT_EQ(shape(e), "1000000");
  zor_free_expr(e);
}

TEST_F(MatchexpTest, DepthLimitIsFatal) {
  // Lines are at most 132 characters wide: the text is continued.
  auto continued = [](const std::string &piece, int n) {
    std::string s;
    // Breaks the line after each 30th piece. The "&" that opens the next line makes the text
    // resume right there, and 30 copies of "**x" take 90 characters.
    for (int i = 0; i < n; i++) s += piece + (i % 30 == 29 ? "&\n&" : "");
    return s;
  };
  std::string deep = continued("(", 100000) + "x" + continued(")", 100000);
  // The load is inside the block too, so the child process does all the work and this process
  // keeps its own state.
  EXPECT_EXIT(
      {
        load(deep);
        zor_expr *e;
        (void)zor_match_expr(&e);
      },
      testing::ExitedWithCode(1), "Expression nested more than 256 deep");

  // Variables cannot be folded, so each "+y" adds an operator to the tree. The sum groups to the
  // left and does not recurse per term, which is why the operator count stops it and not the
  // nesting depth.
  std::string chain = "x";
  for (int line = 0; line < 20000; line++) {
    chain += " &\n";
    for (int i = 0; i < 50; i++) chain += "+y";
  }
  EXPECT_EXIT(
      {
        load(chain);
        zor_expr *e;
        (void)zor_match_expr(&e);
      },
      testing::ExitedWithCode(1), "has more than 10000 operators");

  // "**" groups to the right, so each further power is matched inside the one before it, and the
  // chain runs into the depth limit without any parentheses.
  std::string powers = "x" + continued("**x", 100000);
  EXPECT_EXIT(
      {
        load(powers);
        zor_expr *e;
        (void)zor_match_expr(&e);
      },
      testing::ExitedWithCode(1), "Expression nested more than 256 deep");
}

// 200 levels stay under the limit of 256, and the parentheses around a constant fold away, leaving
// a bare 1.
TEST_F(MatchexpTest, ModerateNestingSucceeds) {
  std::string text;
  for (int i = 0; i < 200; i++) text += i % 50 == 49 ? "(&\n&" : "(";
  text += "1";
  for (int i = 0; i < 200; i++) text += i % 50 == 49 ? ")&\n&" : ")";
  zor_expr *e = expr(text);
  EXPECT_EQ(shape(e), "1");
  zor_free_expr(e);
}

}  // namespace

namespace {

// The leading blanks are part of what must be given back: a matcher that skipped them before
// saying MATCH_NO would fail here.
TEST_F(MatchexpTest, NoExpressionLeavesPositionAlone) {
  for (const char *text : {"   )", "  * 2", "  ,x"}) {
    load(text);
    zor_expr *e = nullptr;
    EXPECT_EQ(zor_match_expr(&e), MATCH_NO) << text;
    EXPECT_EQ(rest(), text);
  }
}

}  // namespace
