// Unit tests of the literal constants and of names with their suffixes,
// matched from one-line sources.

#include <cstring>

#include "primary_fixture.h"

namespace {

using PrimaryTest = ExprTest;

// One row for LiteralForms. How `value` is compared depends on `type`.
struct literal_case {
  const char *text;
  bt type;
  int kind;
  const char *value;  // integer value, real decimal, or character text
  const char *left;   // what the line still holds afterwards
};

// The table runs with a second argument of 1, under which a leading sign is taken into the
// constant, even with a blank after it. The 30-digit integer keeps kind 4 and its full value:
// matching makes no range check. In "1.eq.2" the dot belongs to the operator, so the literal is
// the integer 1, while "1.e5" is a real. A doubled quote gives one quote, "\t" becomes a tab, and
// an unknown escape such as "\q" keeps its backslash. "3hab" is one character short of its count
// and is padded with a blank.
TEST_F(PrimaryTest, LiteralForms) {
  const literal_case cases[] = {
      {"42", BT_INTEGER, 4, "42", ""},
      {"42_8", BT_INTEGER, 8, "42", ""},
      {"-7", BT_INTEGER, 4, "-7", ""},
      {"- 7", BT_INTEGER, 4, "-7", ""},
      {"123456789012345678901234567890", BT_INTEGER, 4, "123456789012345678901234567890", ""},
      {"z'FF'", BT_INTEGER, 4, "255", ""},
      {"x'ff'", BT_INTEGER, 4, "255", ""},
      {"b'101'", BT_INTEGER, 4, "5", ""},
      {"o\"17\"", BT_INTEGER, 4, "15", ""},
      {"1.5", BT_REAL, 4, "1.5", ""},
      {"3.", BT_REAL, 4, "3", ""},
      {".5", BT_REAL, 4, "0.5", ""},
      {"1e5", BT_REAL, 4, "1e5", ""},
      {"1.e5", BT_REAL, 4, "1e5", ""},
      {"1.d0", BT_REAL, 8, "1", ""},
      {"1.5d0", BT_REAL, 8, "1.5", ""},
      {"1.5q0", BT_REAL, 8, "1.5", ""},
      {"2.5_8", BT_REAL, 8, "2.5", ""},
      {"-2.5e-1", BT_REAL, 4, "-0.25", ""},
      {"1.eq.2", BT_INTEGER, 4, "1", ".eq.2"},
      {"1.and.x", BT_INTEGER, 4, "1", ".and.x"},
      {"1.eqv.x", BT_INTEGER, 4, "1", ".eqv.x"},
      {"'it''s'", BT_CHARACTER, 1, "it's", ""},
      {"\"a\\tb\"", BT_CHARACTER, 1, "a\tb", ""},
      {"'a\\qb'", BT_CHARACTER, 1, "a\\qb", ""},
      {"1_'x'", BT_CHARACTER, 1, "x", ""},
      {"4habcd", BT_CHARACTER, 1, "abcd", ""},
      {"3hab", BT_CHARACTER, 1, "ab ", ""},
      {".true.", BT_LOGICAL, 4, "1", ""},
      {".FALSE._1", BT_LOGICAL, 1, "0", ""},
  };
  for (const literal_case &c : cases) {
    load(c.text);
    zor_expr *e = nullptr;
    // This has to be an ASSERT, because the checks that follow read through `e`.
    ASSERT_EQ(zor_match_literal_constant(&e, 1), MATCH_YES) << c.text << ": " << pending();
    EXPECT_EQ(e->type, EXPR_CONSTANT) << c.text;
    EXPECT_EQ(e->ts.type, c.type) << c.text;
    EXPECT_EQ(e->ts.kind, c.kind) << c.text;
    switch (c.type) {
    case BT_INTEGER:
      EXPECT_EQ(int_value(e), c.value) << c.text;
      break;
    case BT_REAL:
      EXPECT_TRUE(real_equals(e, c.value)) << c.text;
      break;
    case BT_CHARACTER:
      // Built from pointer and length, so trailing blanks such as the padding of "3hab" count in
      // the comparison.
      EXPECT_EQ(std::string(e->value.character.string, e->value.character.length),
                c.value) << c.text;
      break;
    // Only logicals reach this case; their value prints as "1" or "0".
    default:
      EXPECT_EQ(std::to_string(e->value.logical), c.value) << c.text;
      break;
    }
    EXPECT_EQ(rest(), c.left) << c.text;
    zor_free_expr(e);
  }
}

// By type and kind alone these look like an ordinary integer and an ordinary character constant.
// The mark that tells them apart sits on the number itself for z'ff' and on the character value
// for 2hxy.
TEST_F(PrimaryTest, BozIsTypelessAndHollerithMarked) {
  load("z'ff'");
  zor_expr *e = nullptr;
  ASSERT_EQ(zor_match_literal_constant(&e, 0), MATCH_YES);
  EXPECT_TRUE(e->value.integer->typeless);
  zor_free_expr(e);
  load("2hxy");
  ASSERT_EQ(zor_match_literal_constant(&e, 0), MATCH_YES);
  EXPECT_TRUE(e->value.character.hollerith);
  zor_free_expr(e);
}

TEST_F(PrimaryTest, BackslashIsOrdinaryWithNoBackslash) {
  load("\"a\\tb\"", [] { zor_option.no_backslash = 1; });
  zor_expr *e = nullptr;
  ASSERT_EQ(zor_match_literal_constant(&e, 0), MATCH_YES);
  // The four characters are a, backslash, t and b. With escapes on, as in LiteralForms, the same
  // text is three long, with a tab in the middle.
  EXPECT_EQ(e->value.character.length, 4);
  zor_free_expr(e);
}

// The message is compared exactly, as pending() returns it: without the "Error: " prefix, but with
// a final period where the compiler prints one.
struct error_case {
  const char *text;
  const char *message;
};

// Each text starts like a literal and then goes wrong, so the result must be an error and not
// MATCH_NO, which would let the caller try something else. "1.5d0_8" is refused although 8 is the
// very kind that d0 gives: the exponent letter and a kind suffix exclude each other. "(1, )" is an
// error because its first part is already a constant, whereas "(a, b)" in the next test is simply
// no match.
TEST_F(PrimaryTest, LiteralErrors) {
  const error_case cases[] = {
      {"1e", "Missing exponent in real number at (1)"},
      {"1.5e+", "Missing exponent in real number at (1)"},
      {"1.5d0_8", "Real number at (1) has a 'd' exponent and an explicit kind"},
      {"1.5q0_4", "Real number at (1) has a 'q' exponent and an explicit kind"},
      {"1.5_3", "Invalid real kind 3 at (1)"},
      {"7_3", "Integer kind 3 at (1) not available"},
      {"7_", "Missing kind-parameter at (1)"},
      {"b'102'", "Illegal character in binary constant at (1)."},
      {"z'fg'", "Illegal character in hexadecimal constant at (1)."},
      {"o''", "Empty set of digits in octal constants at (1)"},
      {"'abc", "Unterminated character constant beginning at (1)"},
      {"2_'x'", "Invalid kind 2 for CHARACTER constant at (1)"},
      {".true._3", "Bad kind for logical constant at (1)"},
      {"(1, )", "Syntax error in COMPLEX constant at (1)"},
      {"99999999habc", "Hollerith constant at (1) is longer than the rest of the statement"},
  };
  for (const error_case &c : cases) {
    load(c.text);
    zor_expr *e = nullptr;
    EXPECT_EQ(zor_match_literal_constant(&e, 0), MATCH_ERROR) << c.text;
    // Reading the message also clears it, so each row starts with no error pending.
    EXPECT_EQ(pending(), c.message) << c.text;
  }
}

TEST_F(PrimaryTest, ComplexLiterals) {
  // The parts differ in type and kind. The result takes kind 8 from 2.5d0, and the integer 1 is
  // converted to a real of that kind, so both parts are compared as kind 8 values.
  load("(1, 2.5d0)");
  zor_expr *e = nullptr;
  ASSERT_EQ(zor_match_literal_constant(&e, 0), MATCH_YES) << pending();
  EXPECT_EQ(e->ts.type, BT_COMPLEX);
  EXPECT_EQ(e->ts.kind, 8);
  bignum one = bg_from_string("1", zor_get_ff(8));
  EXPECT_TRUE(bg_compare_eq(big_copy(e->value.complex.r), one));
  bignum half = bg_from_string("2.5", zor_get_ff(8));
  EXPECT_TRUE(bg_compare_eq(big_copy(e->value.complex.i), half));
  zor_free_expr(e);

  // Not a complex literal: the position and the pending error are as before.
  load("(a, b)");
  // Puts an error in the buffer before the match. Trying "(a, b)" as a complex constant must
  // neither clear this message nor replace it with one of its own.
  zor_error("earlier %s", "message");
  ASSERT_EQ(zor_match_literal_constant(&e, 0), MATCH_NO);
  EXPECT_EQ(rest(), "(a, b)");
  EXPECT_EQ(pending(), "earlier message");
}

// The substring is recorded and not folded to "el": the expression keeps the literal and gets a
// reference with bounds 2 and 3. The reference also carries the length of the whole literal, 5.
TEST_F(PrimaryTest, CharacterSubstringOfLiteral) {
  load("'hello'(2:3)");
  zor_expr *e = nullptr;
  ASSERT_EQ(zor_match_literal_constant(&e, 0), MATCH_YES) << pending();
  EXPECT_EQ(e->type, EXPR_SUBSTRING);
  ASSERT_NE(e->ref, nullptr);
  EXPECT_EQ(e->ref->type, REF_SUBSTRING);
  EXPECT_EQ(int_value(e->ref->u.ss.start), "2");
  EXPECT_EQ(int_value(e->ref->u.ss.end), "3");
  ASSERT_NE(e->ref->u.ss.length, nullptr);
  EXPECT_EQ(int_value(e->ref->u.ss.length->length), "5");
  zor_free_expr(e);
}

TEST_F(PrimaryTest, LongLiteralAcrossContinuations) {
  // A literal continued over many lines is read whole.
  std::string text = "'";
  // The "&" that opens each next line keeps blanks out of the string, so the length must be
  // exactly 2000 times 60, or 120000.
  for (int i = 0; i < 2000; i++) text += std::string(60, 'a') + "&\n&";
  text += "'";
  load(text);
  zor_expr *e = nullptr;
  ASSERT_EQ(zor_match_literal_constant(&e, 0), MATCH_YES) << pending();
  EXPECT_EQ(e->value.character.length, 2000 * 60);
  zor_free_expr(e);

  std::string digits;
  // The point comes only after 5000 digits, so the scan has to cross every continuation before it
  // can tell a real from an integer. Only the type is checked.
  for (int i = 0; i < 100; i++) digits += std::string(50, '9') + "&\n&";
  digits += ".5";
  load(digits);
  ASSERT_EQ(zor_match_literal_constant(&e, 0), MATCH_YES) << pending();
  EXPECT_EQ(e->ts.type, BT_REAL);
  zor_free_expr(e);
}

// ---------------------------------------------------------------------------
// Names and their suffixes
// ---------------------------------------------------------------------------

TEST_F(PrimaryTest, UndeclaredNameBecomesCharacterOrFunction) {
  // Nothing declares c, so the text after the parenthesis decides what it is. A colon means a
  // substring, and the name becomes a CHARACTER variable.
  load("c(1:2)");
  zor_expr *e = nullptr;
  ASSERT_EQ(zor_match_rvalue(&e), MATCH_YES) << pending();
  EXPECT_EQ(e->type, EXPR_VARIABLE);
  EXPECT_EQ(e->ts.type, BT_CHARACTER);
  ASSERT_NE(e->ref, nullptr);
  EXPECT_EQ(e->ref->type, REF_SUBSTRING);
  EXPECT_EQ(e->symbol->attr.flavor, FL_VARIABLE);
  zor_free_expr(e);

  // The load brings a fresh namespace, so c is undecided again. Two arguments and no colon make it
  // a function this time. Its rank is -1 at this stage, not 0, so code reading the rank must allow
  // for that.
  load("c(1, 2)");
  ASSERT_EQ(zor_match_rvalue(&e), MATCH_YES) << pending();
  EXPECT_EQ(e->type, EXPR_FUNCTION);
  EXPECT_TRUE(e->symbol->attr.function);
  EXPECT_EQ(e->rank, -1);
  int n = 0;
  for (zor_actual_arglist *a = e->value.function.actual; a != nullptr; a = a->next) n++;
  EXPECT_EQ(n, 2);
  zor_free_expr(e);

  load("c(:3)");
  ASSERT_EQ(zor_match_rvalue(&e), MATCH_YES) << pending();
  EXPECT_EQ(e->ref->type, REF_SUBSTRING);
  // An omitted lower bound stays null; the matcher does not fill in a 1.
  EXPECT_EQ(e->ref->u.ss.start, nullptr);
  zor_free_expr(e);
}

// A positional argument has a null name, a keyword argument carries its keyword. The bare name `a`
// stays EXPR_UNKNOWN, while the value of c, x+1, is already an operator expression.
TEST_F(PrimaryTest, ArgumentLists) {
  load("f(a, b=1, c=x+1)");
  zor_expr *e = nullptr;
  ASSERT_EQ(zor_match_rvalue(&e), MATCH_YES) << pending();
  zor_actual_arglist *a = e->value.function.actual;
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name, nullptr);
  EXPECT_EQ(a->u.expr->type, EXPR_UNKNOWN);
  ASSERT_NE(a->next, nullptr);
  EXPECT_STREQ(a->next->name, "b");
  ASSERT_NE(a->next->next, nullptr);
  EXPECT_STREQ(a->next->next->name, "c");
  EXPECT_EQ(a->next->next->u.expr->type, EXPR_OP);
  zor_free_expr(e);

  // Once a keyword has been used, each later argument needs one, so the plain 2 is refused. The
  // last row closes %val but not the list itself.
  const error_case cases[] = {
      {"f(a, b=1, 2)", "Missing keyword name in actual argument list at (1)"},
      {"f(x=1, x=2)", "Keyword 'x' at (1) has already appeared in the current argument list"},
      {"f(1 2)", "Syntax error in argument list at (1)"},
      {"f(%val(1)", "Syntax error in argument list at (1)"},
  };
  for (const error_case &c : cases) {
    load(c.text);
    EXPECT_EQ(zor_match_rvalue(&e), MATCH_ERROR) << c.text;
    EXPECT_EQ(pending(), c.message) << c.text;
  }
}

// The first argument of 1 means the list belongs to a CALL. There "*10" is an alternate return,
// kept as a label and not as an expression, and %val shows only in the argument's `cb` field.
TEST_F(PrimaryTest, AlternateReturnsAndCallByValue) {
  load("(1, *10, %val(k))");
  zor_actual_arglist *list = nullptr;
  ASSERT_EQ(zor_match_actual_arglist(1, 0, &list), MATCH_YES) << pending();
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->next, nullptr);
  EXPECT_EQ(list->next->type, ARG_ALT_RETURN);
  EXPECT_EQ(list->next->u.label->value, 10);
  ASSERT_NE(list->next->next, nullptr);
  EXPECT_EQ(list->next->next->cb, CB_VALUE);
  zor_free_actual_arglist(list);

  // A star commits the matcher to a label, so a star alone is an error.
  load("(*)");
  EXPECT_EQ(zor_match_actual_arglist(1, 0, &list), MATCH_ERROR);
  EXPECT_EQ(pending(), "Expected alternate return label at (1)");

  // Without a parenthesis a CALL has an empty list, a function none.
  load("");
  EXPECT_EQ(zor_match_actual_arglist(1, 0, &list), MATCH_YES);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(zor_match_actual_arglist(0, 0, &list), MATCH_NO);
}

TEST_F(PrimaryTest, ArrayVariableGetsFullReference) {
  load("a");
  // The symbol has to be prepared between the load, which brings the fresh namespace, and the
  // match, which looks the name up there.
  zor_symbol *sym;
  ASSERT_EQ(zor_get_symbol("a", nullptr, &sym), 0);
  auto *as = static_cast<zor_array_spec *>(zor_getmem(sizeof(zor_array_spec)));
  as->rank = 2;
  as->type = AS_DEFERRED;
  sym->as = as;
  sym->attr.dimension = 1;
  zor_expr *e = nullptr;
  ASSERT_EQ(zor_match_variable(&e, 0, 0, 0), MATCH_YES) << pending();
  ASSERT_NE(e->ref, nullptr);
  EXPECT_EQ(e->ref->type, REF_ARRAY);
  // A bare array name still gets a reference, marked as the full array, and the expression takes
  // its rank of 2 from the array specification. The test never sets the flavor, so FL_VARIABLE
  // comes from the match.
  EXPECT_EQ(e->ref->u.ar.type, AR_FULL);
  EXPECT_EQ(e->rank, 2);
  EXPECT_EQ(sym->attr.flavor, FL_VARIABLE);
  zor_free_expr(e);
}

TEST_F(PrimaryTest, UnexpectedParenthesisAndComponents) {
  load("x(1)");
  zor_symbol *sym;
  ASSERT_EQ(zor_get_symbol("x", nullptr, &sym), 0);
  // x has a type and no array specification, so the parenthesis has no meaning left. An undeclared
  // name in the same place would become a function or a substring.
  sym->ts.type = BT_INTEGER;
  sym->ts.kind = 4;
  sym->attr.flavor = FL_VARIABLE;
  zor_expr *e = nullptr;
  EXPECT_EQ(zor_match_variable(&e, 0, 0, 0), MATCH_ERROR);
  EXPECT_EQ(pending(), "Unexpected array reference at (1)");

  load("x%");
  ASSERT_EQ(zor_get_symbol("x", nullptr, &sym), 0);
  EXPECT_EQ(zor_match_variable(&e, 0, 0, 0), MATCH_ERROR);
  EXPECT_EQ(pending(), "Missing component name at (1)");

  // y has no type yet, so the component cannot be looked up. It is stored by name alone.
  load("y%c");
  ASSERT_EQ(zor_match_variable(&e, 0, 0, 0), MATCH_YES) << pending();
  ASSERT_NE(e->ref, nullptr);
  EXPECT_EQ(e->ref->type, REF_COMPONENT);
  EXPECT_STREQ(e->ref->u.c.name, "c");
  zor_free_expr(e);
}

// Each part of a long component chain is appended at the chain's end
// without walking the parts before it.
TEST_F(PrimaryTest, LongComponentChainIsBuiltWithoutWalks) {
  std::string text = "y";
  const int parts = 4000;
  // 3999 copies of "%x" and the final "%c" make 4000 parts, and the line is broken after every 20.
  for (int i = 1; i < parts; i++) text += i % 20 == 0 ? "%x&\n&" : "%x";
  load(text + "%c");
  // Counting steps instead of measuring time keeps the result the same on any machine. An
  // unchanged counter after the match means that no part was reached by walking the list.
  const unsigned long before = zor_ref_walk_steps();
  zor_expr *e = nullptr;
  ASSERT_EQ(zor_match_variable(&e, 0, 0, 0), MATCH_YES) << pending();
  EXPECT_EQ(zor_ref_walk_steps(), before);
  int count = 0;
  const zor_ref *last = nullptr;
  for (const zor_ref *r = e->ref; r != nullptr; r = r->next, count++) last = r;
  EXPECT_EQ(count, parts);
  ASSERT_NE(last, nullptr);
  EXPECT_STREQ(last->u.c.name, "c");
  zor_free_expr(e);
}

TEST_F(PrimaryTest, NamedConstantAsVariable) {
  load("p");
  zor_symbol *sym;
  ASSERT_EQ(zor_get_symbol("p", nullptr, &sym), 0);
  // The flavor is set before the match, and it decides: a last argument of 0 asks for a true
  // variable, so a named constant is refused even though its type is complete.
  sym->attr.flavor = FL_PARAMETER;
  sym->ts.type = BT_INTEGER;
  sym->ts.kind = 4;
  zor_expr *e = nullptr;
  EXPECT_EQ(zor_match_variable(&e, 0, 0, 0), MATCH_ERROR);
  EXPECT_EQ(pending(), "Expected 'p' at (1) to be a VARIABLE");
  load("p");
  ASSERT_EQ(zor_match_variable(&e, 0, 0, 1), MATCH_YES);
  zor_free_expr(e);
}

// Makes `t` a derived type whose components of those names are default
// INTEGERs; the last component, or none after a failure.
static zor_component *integer_components(zor_symbol **t,
                                         std::initializer_list<const char *> names) {
  if (zor_get_symbol("t", nullptr, t) != 0 || *t == nullptr) {
    // The ASSERT macros return without a value and so cannot be used in this function. It records
    // the failure and returns null, which callers must check.
    ADD_FAILURE() << "no symbol t";
    return nullptr;
  }
  (*t)->attr.flavor = FL_DERIVED;
  zor_component *c = nullptr;
  for (const char *n : names) {
    // `c` is set to the component just added, so the type below goes to that one, and after the
    // loop `c` is the last. The order of the names is the order in which a constructor's
    // positional values are matched to them.
    if (zor_add_component(*t, zor_get_string(n), &c) != SUCCESS) {
      ADD_FAILURE() << "component " << n << " not added";
      return nullptr;
    }
    c->ts.type = BT_INTEGER;
    c->ts.kind = 4;
  }
  return c;
}

TEST_F(PrimaryTest, StructureConstructorDefaults) {
  // type t: components i, j and k, k with default initialization 7.
  load("t(1, 2)");
  zor_symbol *t;
  zor_component *c = integer_components(&t, {"i", "j", "k"});
  ASSERT_NE(c, nullptr);
  // Only k gets a default. The values 1 and 2 go to i and j in order, and the constructor then
  // adds 7 for the missing k, so the list is complete and reads "1 2 7".
  c->initializer = zor_int_expr(7);
  zor_expr *e = nullptr;
  ASSERT_EQ(zor_match_rvalue(&e), MATCH_YES) << pending();
  EXPECT_EQ(e->type, EXPR_STRUCTURE);
  std::string values;
  for (zor_constructor *k = zor_constructor_list(e); k != nullptr; k = k->next)
    values += int_value(k->expr) + " ";
  EXPECT_EQ(values, "1 2 7 ");
  zor_free_expr(e);

  // After a keyword, a positional value is refused, as in an argument list.
  load("t(j=1, 2)");
  ASSERT_NE(integer_components(&t, {"i", "j"}), nullptr);
  EXPECT_EQ(zor_match_rvalue(&e), MATCH_ERROR);
  EXPECT_EQ(pending(), "Component keyword required at (1)");

  // j has neither a value nor an initializer, so the constructor cannot be completed.
  load("t(1)");
  ASSERT_NE(integer_components(&t, {"i", "j"}), nullptr);
  EXPECT_EQ(zor_match_rvalue(&e), MATCH_ERROR);
  EXPECT_EQ(pending(), "Derived type 't' does not have a default initializer for component 'j' at (1)");
}

}  // namespace

namespace {

TEST_F(PrimaryTest, NamesInsideCriticalAndEnumStates) {
  // A name first used inside these constructs is looked up and created
  // like any other.
  for (zor_compile_state state : {COMP_CRITICAL, COMP_ENUM}) {
    load("q + 1");
    zor_state_data inner{};
    // Pushed after the load, so that it lies on top of the PROGRAM state. It is a local of this
    // loop pass and must be popped before the pass ends, or the stack would point at a dead
    // object.
    zor_push_state(&inner, state, nullptr);
    zor_expr *e = nullptr;
    ASSERT_EQ(zor_match_expr(&e), MATCH_YES) << pending();
    EXPECT_EQ(e->type, EXPR_OP);
    zor_free_expr(e);
    zor_pop_state();
  }
}

TEST_F(PrimaryTest, PointerTargetAllocatableTests) {
  load("p a(1) a");
  zor_symbol *p, *a;
  ASSERT_EQ(zor_get_symbol("p", nullptr, &p), 0);
  p->attr.pointer = 1;
  p->attr.flavor = FL_VARIABLE;
  p->ts.type = BT_REAL;
  p->ts.kind = 4;
  ASSERT_EQ(zor_get_symbol("a", nullptr, &a), 0);
  auto *as = static_cast<zor_array_spec *>(zor_getmem(sizeof(zor_array_spec)));
  as->rank = 1;
  as->type = AS_DEFERRED;
  a->as = as;
  a->attr.dimension = 1;
  a->attr.allocatable = 1;
  a->attr.flavor = FL_VARIABLE;
  a->ts = p->ts;
  zor_expr *ep, *elem, *whole;
  // The three matches read the one source line from left to right, so their order must follow the
  // text "p a(1) a".
  ASSERT_EQ(zor_match_variable(&ep, 0, 0, 0), MATCH_YES);
  ASSERT_EQ(zor_match_variable(&elem, 0, 0, 0), MATCH_YES);
  ASSERT_EQ(zor_match_variable(&whole, 0, 0, 0), MATCH_YES);
  EXPECT_TRUE(zor_pointer_expr(ep));
  // A pointer also counts as a target, though p has no TARGET attribute of its own.
  EXPECT_TRUE(zor_target_expr(ep));
  EXPECT_FALSE(zor_pointer_expr(whole));
  EXPECT_TRUE(zor_allocatable_expr(whole));
  // Being allocatable belongs to the array as a whole: a(1) is an element of an allocatable array
  // and does not qualify.
  EXPECT_FALSE(zor_allocatable_expr(elem));
  for (zor_expr *x : {ep, elem, whole}) zor_free_expr(x);
}

}  // namespace
