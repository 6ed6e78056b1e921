// The intrinsic table: its entries and chains, the sorting of actual
// arguments by position and keyword with its messages, the choice of a
// generic's specific, and the conversion of expressions to other types.

#include <cstring>

#include "intrinsic_fixture.h"

namespace {

// Value-initialising the typespec leaves its other fields zero, the character length pointer
// included. A test that needs a character length must set cl afterwards, as the padding test does.
zor_typespec ts(bt type, int kind) {
  zor_typespec t{};
  t.type = type;
  t.kind = kind;
  return t;
}

// The null check comes first because a std::string built from a null pointer is undefined. A
// failed lookup then shows up as readable text in the assertion.
std::string name_of(const zor_intrinsic_sym *s) { return s != nullptr ? s->name : "<none>"; }

}  // namespace

TEST_F(IntrinsicTest, GenericsChainTheirSpecificsInOrder) {
  zor_intrinsic_sym *abs = zor_find_function("abs");
  ASSERT_NE(abs, nullptr);
  // One entry can be generic and specific at once: abs names the whole family and is also the
  // entry chosen for REAL(4).
  EXPECT_TRUE(abs->generic && abs->specific);
  // The table type stays unknown because the result follows the argument: INTEGER for iabs, REAL
  // for dabs and for cabs.
  EXPECT_EQ(abs->ts.type, BT_UNKNOWN);
  EXPECT_STREQ(abs->lib_name, "_zor_abs");
  std::string chain;
  // The walk starts at specific_head, so abs itself is missing from the text. Hidden entries are
  // shown by their result kind, since they cannot be told apart by a public name.
  for (zor_intrinsic_sym *s = abs->specific_head; s != nullptr; s = s->next)
    chain += (s->hidden ? "<" + std::to_string(s->ts.kind) + ">" : std::string(s->name)) + " ";
  // The hidden specifics of the extended and quad kinds, for COMPLEX and
  // then for REAL arguments.
  EXPECT_EQ(chain, "iabs dabs cabs zabs cdabs <10> <16> <10> <16> ");

  zor_intrinsic_sym *iabs = zor_find_function("iabs");
  ASSERT_NE(iabs, nullptr);
  EXPECT_TRUE(iabs->specific && !iabs->generic);
  EXPECT_EQ(iabs->ts.type, BT_INTEGER);
  EXPECT_EQ(iabs->ts.kind, 4);
  // An alias among the specifics becomes a generic over the same chain.
  zor_intrinsic_sym *cdabs = zor_find_function("cdabs");
  ASSERT_NE(cdabs, nullptr);
  // The two comparisons below are of pointers: the alias shares the chain of abs and the formal
  // list of zabs, so a change made through one entry shows through the other.
  EXPECT_TRUE(cdabs->alias && cdabs->generic);
  EXPECT_EQ(cdabs->specific_head, abs->specific_head);
  EXPECT_EQ(cdabs->formal, zor_find_function("zabs")->formal);
}

TEST_F(IntrinsicTest, FormalKindsAndKeywords) {
  // A kind word names a kind of the options; "0" and a missing kind of an
  // ordinary entry leave it open; a hidden specific's formals take its kind.
  zor_intrinsic_sym *abs = zor_find_function("abs");
  std::string kinds;
  // The first step goes from abs to its specific_head and later steps follow next. This puts the
  // generic's own kind first, so ten kinds are listed for nine specifics.
  for (zor_intrinsic_sym *s = abs; s != nullptr; s = s == abs ? s->specific_head : s->next)
    kinds += std::to_string(s->formal->ts.kind) + (s->hidden ? "h " : " ");
  EXPECT_EQ(kinds, "4 4 8 4 8 8 10h 16h 10h 16h ");
  EXPECT_EQ(zor_find_function("present")->formal->ts.kind, 0);
  // Keywords are those of the string store, shared by the entries.
  zor_intrinsic_arg *x = zor_find_function("sqrt")->formal;
  // EXPECT_EQ on these names compares addresses, not text, so it holds only while equal keywords
  // are stored once.
  EXPECT_EQ(x->name, zor_get_string("x"));
  EXPECT_EQ(x->name, zor_find_function("sin")->formal->name);
}

TEST_F(IntrinsicTest, LookupsByName) {
  // Hidden entries are never found; conversions are found by their names.
  EXPECT_EQ(zor_find_function(""), nullptr);
  zor_intrinsic_sym *conv = zor_find_function("__convert_i4_r8");
  ASSERT_NE(conv, nullptr);
  EXPECT_EQ(conv->id, ZOR_ISYM_CONVERSION);
  EXPECT_EQ(conv->ts.type, BT_REAL);
  EXPECT_EQ(conv->ts.kind, 8);
  EXPECT_TRUE(conv->elemental);
  // A type is not given a conversion to its own kind, so this lookup must fail although both type
  // names are valid.
  EXPECT_EQ(zor_find_function("__convert_i4_i4"), nullptr);
  EXPECT_NE(zor_find_function("__convert_z10_r4"), nullptr);
  EXPECT_NE(zor_find_function("__convert_l1_l8"), nullptr);

  // Functions and subroutines are looked up separately, so a name known as one is not found as the
  // other.
  EXPECT_EQ(zor_find_function("cpu_time"), nullptr);
  EXPECT_NE(zor_find_subroutine("cpu_time"), nullptr);
  EXPECT_EQ(zor_find_subroutine("abs"), nullptr);
  EXPECT_EQ(zor_find_id("kind"), ZOR_ISYM_KIND);
  EXPECT_EQ(zor_find_id("mvbits"), ZOR_ISYM_MVBITS);
  EXPECT_EQ(zor_find_id("besj0"), ZOR_ISYM_EXTENSION);
  // Zero is the answer for an unknown name, so no real id may be zero.
  EXPECT_EQ(zor_find_id("nosuch"), 0);
  // The second argument selects the table: 0 asks for a function, 1 for a subroutine.
  EXPECT_TRUE(zor_intrinsic_name("len", 0));
  EXPECT_FALSE(zor_intrinsic_name("len", 1));
  EXPECT_TRUE(zor_generic_intrinsic("abs", 0));
  EXPECT_FALSE(zor_generic_intrinsic("sizeof", 0));
  EXPECT_TRUE(zor_generic_intrinsic("random_seed", 1));
  EXPECT_TRUE(zor_specific_intrinsic("dabs"));
  EXPECT_FALSE(zor_specific_intrinsic("loc"));
  EXPECT_TRUE(zor_is_transformational(zor_find_function("selected_int_kind")));
  EXPECT_FALSE(zor_is_transformational(zor_find_function("kind")));
}

TEST_F(IntrinsicTest, EntryDetails) {
  // One name may have an entry of both sorts, and each then calls its own library routine.
  EXPECT_STREQ(zor_find_function("fstat")->lib_name, "_zor_fstat_f");
  EXPECT_STREQ(zor_find_subroutine("fstat")->lib_name, "_zor_fstat_s");
  // This is a pointer comparison: char and achar must refer to the one shared length object, not
  // to equal copies.
  EXPECT_EQ(zor_find_function("char")->len, zor_unity_charlen);
  EXPECT_EQ(zor_find_function("achar")->len, zor_unity_charlen);
  ASSERT_NE(zor_find_function("fdate")->len, nullptr);
  EXPECT_EQ(value(zor_find_function("fdate")->len->length), "24_4");
  EXPECT_TRUE(zor_find_function("sqrt")->pure);
  EXPECT_TRUE(zor_find_subroutine("mvbits")->pure);
  EXPECT_FALSE(zor_find_subroutine("cpu_time")->pure);

  zor_intrinsic_arg *f = zor_find_subroutine("mvbits")->formal;
  std::string formals;
  for (; f != nullptr; f = f->next)
    formals += std::string(f->name) + (f->intent == INTENT_INOUT ? "(inout) " : " ");
  EXPECT_EQ(formals, "from frompos len to(inout) topos ");
  zor_intrinsic_arg *date = zor_find_subroutine("date_and_time")->formal;
  EXPECT_TRUE(date->optional);
  EXPECT_EQ(date->intent, INTENT_OUT);
  zor_intrinsic_arg *array = zor_find_function("sum")->formal;
  // The flag is set on the array and on the mask but not on the dimension between them.
  EXPECT_TRUE(array->array_desc);
  EXPECT_FALSE(array->next->array_desc);
  EXPECT_TRUE(array->next->next->optional && array->next->next->array_desc);
  zor_intrinsic_arg *handler = zor_find_function("signal")->formal->next;
  EXPECT_EQ(handler->ts.type, BT_PROCEDURE);
}

// Parses a call and gives its arguments the listed types, as resolution
// would.
class ChoiceTest : public IntrinsicTest {
 public:
  // Sets only the types; ranks stay as parsed, so a test that needs an array sets the rank itself.
  // Arguments beyond the end of the list keep their parsed type, as the 8 does in "int(x, 8)". An
  // argument that is given a type must have an expression.
  zor_expr *typed(const std::string &text, std::initializer_list<zor_typespec> types) {
    zor_expr *e = expr(text);
    auto t = types.begin();
    for (zor_actual_arglist *a = e->value.function.actual; a != nullptr && t != types.end();
         a = a->next, ++t)
      a->u.expr->ts = *t;
    return e;
  }
  // Calls the interface directly, without resolving or simplifying the arguments first, so the
  // choice rests on the types given here.
  std::string chosen(const std::string &text, std::initializer_list<zor_typespec> types) {
    zor_expr *e = typed(text, types);
    match m = zor_intrinsic_func_interface(e, 1);
    // The order of the tests matters: isym is read only after a successful match that left a
    // function reference, since a folded result no longer holds one.
    std::string s = m != MATCH_YES ? "<failed: " + pending() + ">"
                    : e->type != EXPR_FUNCTION ? "<folded>"
                    : e->value.function.isym->hidden
                        ? "<hidden " + std::to_string(e->value.function.isym->ts.kind) + ">"
                        : std::string(e->value.function.isym->name) + " " +
                              e->value.function.iname;
    // The text is complete before the expression it was read from is freed.
    zor_free_expr(e);
    return s;
  }
};

TEST_F(ChoiceTest, TheFirstFittingSpecificIsChosen) {
  EXPECT_EQ(chosen("abs(n)", {ts(BT_INTEGER, 4)}), "iabs _zor_abs_i4");
  // No specific in the chain takes REAL(4), so this reference stays with abs itself.
  EXPECT_EQ(chosen("abs(x)", {ts(BT_REAL, 4)}), "abs _zor_abs_r4");
  EXPECT_EQ(chosen("abs(x)", {ts(BT_REAL, 8)}), "dabs _zor_abs_r8");
  EXPECT_EQ(chosen("abs(z)", {ts(BT_COMPLEX, 4)}), "cabs _zor_abs_z4");
  EXPECT_EQ(chosen("abs(x)", {ts(BT_REAL, 10)}), "<hidden 10>");
  EXPECT_EQ(chosen("mod(a, p)", {ts(BT_REAL, 8), ts(BT_REAL, 8)}), "dmod _zor_mod_r8");
  EXPECT_EQ(chosen("max(a, b, c)", {ts(BT_REAL, 8), ts(BT_REAL, 8), ts(BT_REAL, 8)}),
            "dmax1 dmax1");
  EXPECT_EQ(chosen("int(x)", {ts(BT_REAL, 8)}), "idint _zor_idint");
  // With a KIND argument idint no longer fits and the generic int is kept. Its routine name holds
  // the result kind and then the argument type: 8, then r8.
  EXPECT_EQ(chosen("int(x, 8)", {ts(BT_REAL, 8)}), "int _zor_int_8_r8");
}

TEST_F(ChoiceTest, ResultTypeOfTheChosenEntry) {
  zor_expr *e = typed("abs(n)", {ts(BT_INTEGER, 4)});
  ASSERT_EQ(zor_intrinsic_func_interface(e, 1), MATCH_YES);
  EXPECT_EQ(e->ts.type, BT_INTEGER);
  EXPECT_EQ(e->rank, 0);
  zor_free_expr(e);
}

TEST_F(ChoiceTest, PositionalLogicalSecondArgumentOfSumIsTheMask) {
  // By position m would be the dimension, but its LOGICAL type moves it to the mask.
  zor_expr *e = typed("sum(a, m)", {ts(BT_INTEGER, 4), ts(BT_LOGICAL, 4)});
  e->value.function.actual->u.expr->rank = 1;  // SUM needs an array
  e->value.function.actual->next->u.expr->rank = 0;
  ASSERT_EQ(zor_intrinsic_func_interface(e, 1), MATCH_YES) << pending();
  // The list is read again after matching, which has rearranged it from (a, m) to (a, absent, m).
  zor_actual_arglist *a = e->value.function.actual;
  ASSERT_NE(a->next, nullptr);
  EXPECT_EQ(a->next->u.expr, nullptr);
  ASSERT_NE(a->next->next, nullptr);
  ASSERT_NE(a->next->next->u.expr, nullptr);
  EXPECT_EQ(a->next->next->u.expr->ts.type, BT_LOGICAL);
  zor_free_expr(e);
}

TEST_F(ChoiceTest, MaxKeepsNonConstantsAndFoldsTheConstants) {
  zor_expr *e = typed("max(1, n, 3)", {ts(BT_INTEGER, 4), ts(BT_INTEGER, 4), ts(BT_INTEGER, 4)});
  ASSERT_EQ(zor_intrinsic_func_interface(e, 1), MATCH_YES);
  ASSERT_EQ(e->type, EXPR_FUNCTION);
  zor_actual_arglist *a = e->value.function.actual;
  // The constants 1 and 3 fold to 3, which takes the first place; n follows, so three arguments
  // become two.
  EXPECT_EQ(value(a->u.expr), "3_4");
  ASSERT_NE(a->next, nullptr);
  EXPECT_NE(a->next->u.expr->type, EXPR_CONSTANT);
  EXPECT_EQ(a->next->next, nullptr);
  zor_free_expr(e);
}

TEST_F(IntrinsicTest, ArgumentsSortedByKeyword) {
  EXPECT_EQ(folded("selected_real_kind(15, r=307)"), "8_4");
  EXPECT_EQ(folded("selected_real_kind(r=307, p=15)"), "8_4");
  // A decimal exponent range of 400 is beyond REAL(8), which reaches 307, so the next larger kind
  // is chosen.
  EXPECT_EQ(folded("selected_real_kind(r=400)"), "10_4");
  // Sorting restores a=-7 and p=3, and the remainder takes the sign of a: -7 + 2*3 = -1. Unsorted,
  // mod(3, -7) would give 3.
  EXPECT_EQ(folded("mod(p=3, a=-7)"), "-1_4");
  EXPECT_EQ(folded("int(kind=8, a=7)"), "7_8");
}

TEST_F(IntrinsicTest, ArgumentMatchingMessages) {
  EXPECT_EQ(call_error("kind(y=1)"), "Can't find keyword named 'y' in call to 'kind' at (1)");
  // The positional 1 has already filled a when the keyword names it again.
  EXPECT_EQ(call_error("mod(1, a=2)"), "Argument 'a' appears twice in call to 'mod' at (1)");
  EXPECT_EQ(call_error("mod(1)"), "Missing actual argument 'p' in call to 'mod' at (1)");
  EXPECT_EQ(call_error("kind(1, 2)"), "Too many arguments in call to 'kind' at (1)");
  EXPECT_EQ(call_error("iabs(1.0)"),
            "Type of argument 'a' in call to 'iabs' at (1) should be INTEGER(4), not REAL(4)");
  EXPECT_EQ(call_error("dble()"), "Missing actual argument 'a' in call to 'dble' at (1)");
}

TEST_F(IntrinsicTest, ErrorsSuppressedUnlessAsked) {
  zor_expr *e = expr("mod(1)");
  // The caller still owns the expression after a failed match and frees it below.
  EXPECT_EQ(zor_intrinsic_func_interface(e, 0), MATCH_NO);
  EXPECT_EQ(pending(), "");
  // Suppression must be undone on the failure path too, or messages of later tests would be lost.
  EXPECT_EQ(zor_suppress_error, 0);
  zor_free_expr(e);
}

TEST_F(IntrinsicTest, NotAnIntrinsic) {
  match m;
  zor_expr *e = call("foo(1)", &m);
  EXPECT_EQ(m, MATCH_NO);
  // An unknown name gives no message even with errors shown, so the caller can still treat it as
  // an ordinary function.
  EXPECT_EQ(pending(), "");
  zor_free_expr(e);
}

TEST_F(IntrinsicTest, ElementalReferenceOverConstantArrays) {
  match m;
  zor_expr *e = call("abs([-1, 2, -3])", &m);
  ASSERT_EQ(m, MATCH_YES);
  ASSERT_EQ(e->type, EXPR_ARRAY);
  EXPECT_EQ(e->rank, 1);
  std::string s;
  for (zor_constructor *c = zor_constructor_list(e); c != nullptr; c = c->next) s += value(c->expr) + " ";
  EXPECT_EQ(s, "1_4 2_4 3_4 ");
  zor_free_expr(e);

  // The scalar 3 is paired with both elements: 7 mod 3 is 1 and 8 mod 3 is 2.
  e = call("mod([7, 8], 3)", &m);
  ASSERT_EQ(m, MATCH_YES);
  ASSERT_EQ(e->type, EXPR_ARRAY);
  s.clear();
  for (zor_constructor *c = zor_constructor_list(e); c != nullptr; c = c->next) s += value(c->expr) + " ";
  EXPECT_EQ(s, "1_4 2_4 ");
  zor_free_expr(e);
}

TEST_F(IntrinsicTest, ConvertingConstantsFoldsAtOnce) {
  zor_expr *e = expr("1");
  zor_typespec to = ts(BT_REAL, 8);
  ASSERT_EQ(zor_convert_type(e, &to, 0), SUCCESS);
  EXPECT_EQ(value(e), "1.E+0_8");
  zor_free_expr(e);

  e = expr("(1.5, 2.0)");
  // Only the real part is used, and it is truncated, not rounded: 1.5 becomes 1.
  to = ts(BT_INTEGER, 8);
  ASSERT_EQ(zor_convert_type(e, &to, 0), SUCCESS);
  EXPECT_EQ(value(e), "1_8");
  zor_free_expr(e);
}

TEST_F(IntrinsicTest, ConvertingOtherExpressionsInsertsACall) {
  zor_expr *e = expr("n");
  e->ts = ts(BT_INTEGER, 4);
  zor_typespec to = ts(BT_REAL, 8);
  ASSERT_EQ(zor_convert_type(e, &to, 0), SUCCESS);
  // The node is rewritten in place: e becomes the call and the variable moves into its argument,
  // so pointers to e stay valid.
  ASSERT_EQ(e->type, EXPR_FUNCTION);
  EXPECT_EQ(e->ts.type, BT_REAL);
  EXPECT_EQ(e->ts.kind, 8);
  EXPECT_EQ(name_of(e->value.function.isym), "__convert_i4_r8");
  EXPECT_STREQ(e->value.function.iname, "__convert_i4_r8");
  ASSERT_NE(e->value.function.actual, nullptr);
  EXPECT_EQ(e->value.function.actual->u.expr->type, EXPR_VARIABLE);
  zor_free_expr(e);
}

TEST_F(IntrinsicTest, ImpossibleConversion) {
  zor_expr *e = expr(".true.");
  zor_typespec to = ts(BT_INTEGER, 4);
  EXPECT_EQ(zor_convert_type(e, &to, 0), FAILURE);
  EXPECT_EQ(pending(), "Can't convert LOGICAL(4) to INTEGER(4) at (1)");
  zor_free_expr(e);
}

TEST_F(IntrinsicTest, CharacterConversionPadsToTheTargetLength) {
  zor_expr *e = expr("'ab'");
  zor_typespec to = ts(BT_CHARACTER, 1);
  zor_expr *len = zor_int_expr(5);
  // The test owns this length: cl is a local and len is freed separately after e, so freeing e
  // must leave both alone.
  zor_charlen cl{};
  cl.length = len;
  to.cl = &cl;
  ASSERT_EQ(zor_convert_type(e, &to, 0), SUCCESS);
  EXPECT_EQ(value(e), "'ab   '_1");
  zor_free_expr(e);
  zor_free_expr(len);
}

TEST_F(IntrinsicTest, HollerithBytesReadAsAnInteger) {
  zor_expr *e = expr("'ABCD'");
  // The flag makes the conversion read the characters as raw bytes. Four of them fill an
  // INTEGER(4), with 'A' (0x41) as the lowest byte.
  e->value.character.hollerith = 1;
  zor_typespec to = ts(BT_INTEGER, 4);
  ASSERT_EQ(zor_convert_type(e, &to, 0), SUCCESS);
  EXPECT_EQ(value(e), "1145258561_4");  // 0x44434241, little-endian
  zor_free_expr(e);
}
