// Type specifications and type declaration statements matched on their
// own: kinds and lengths, initial values fitted to their symbols, and the
// position that a failed attribute list puts back.

#include <gtest/gtest.h>

#include <string>

#include "primary_fixture.h"

namespace {

// Runs short declaration texts through the matchers and checks the types and symbols that come
// out. The type specification tests load a text and call zor_match_type_spec on a local record,
// while most others go through declare, which matches a whole statement, and then look the names
// up with symbol. The message of a failed match is read with pending, so it has to be fetched
// before another text is loaded.
class DeclTest : public ExprTest {
 public:
  // The symbol of that name in the current scope, or none.
  static zor_symbol *symbol(const char *name) {
    zor_symbol *sym = nullptr;
    (void)zor_find_symbol(name, nullptr, 0, &sym);
    // Stays null when nothing is found, which is how a test shows that a failed statement declared
    // no name.
    return sym;
  }

  // Matches one declaration statement, expecting MATCH_YES.
  void declare(const std::string &text) {
    load(text);
    // A fatal assertion leaves only this helper, not the calling test, which goes on to its own
    // checks.
    ASSERT_EQ(zor_match_data_decl(), MATCH_YES) << text << ": " << pending();
  }

  // Anything but a character constant gives a marker text, so a comparison fails with a readable
  // message instead of reading the wrong value member. The length decides the end, so trailing
  // blanks count.
  static std::string char_value(const zor_expr *e) {
    if (e == nullptr || e->type != EXPR_CONSTANT || e->ts.type != BT_CHARACTER)
      return "<not character>";
    return std::string(e->value.character.string,
                       static_cast<size_t>(e->value.character.length));
  }
};

struct TypeCase {
  const char *text;
  bt type;
  // For COMPLEX this is the kind of one part: complex*16 has two parts of 8 bytes, so 8.
  int kind;
  const char *length;  // CHARACTER: the constant length, "*" for assumed
};

// A star gives a size in bytes and parentheses give a kind, and both must end as the same kind
// number. A negative character length counts as 0.
TEST_F(DeclTest, TypeSpecKindsAndLengths) {
  const TypeCase cases[] = {
      {"integer x", BT_INTEGER, 4, nullptr},
      {"integer(kind=8) x", BT_INTEGER, 8, nullptr},
      {"integer*2 x", BT_INTEGER, 2, nullptr},
      {"byte x", BT_INTEGER, 1, nullptr},
      {"real*8 x", BT_REAL, 8, nullptr},
      {"real (4) x", BT_REAL, 4, nullptr},
      {"double precision x", BT_REAL, 8, nullptr},
      {"complex*16 x", BT_COMPLEX, 8, nullptr},
      {"double complex x", BT_COMPLEX, 8, nullptr},
      {"logical*1 x", BT_LOGICAL, 1, nullptr},
      {"character x", BT_CHARACTER, 1, "1"},
      {"character*10 x", BT_CHARACTER, 1, "10"},
      {"character*(*) x", BT_CHARACTER, 1, "*"},
      {"character(len=-3) x", BT_CHARACTER, 1, "0"},
      {"character(7, kind=1) x", BT_CHARACTER, 1, "7"},
      {"character(kind=1, len=5) x", BT_CHARACTER, 1, "5"},
  };
  for (const TypeCase &c : cases) {
    load(c.text);
    zor_typespec ts;
    ASSERT_EQ(zor_match_type_spec(&ts, 1), MATCH_YES) << c.text << ": " << pending();
    EXPECT_EQ(ts.type, c.type) << c.text;
    EXPECT_EQ(ts.kind, c.kind) << c.text;
    // Rows without a length are not CHARACTER and have no length record to look at.
    if (c.length == nullptr) continue;
    ASSERT_NE(ts.cl, nullptr) << c.text;
    // Assumed length is a length record whose expression is null, which differs from having no
    // record.
    if (std::string(c.length) == "*")
      EXPECT_EQ(ts.cl->length, nullptr) << c.text;
    else
      EXPECT_EQ(int_value(ts.cl->length), c.length) << c.text;
  }
}

// MATCH_NO means the text is something else and leaves no type behind; MATCH_ERROR means a type
// was recognised but is wrong, and comes with a message.
TEST_F(DeclTest, TypeSpecRejects) {
  // A name that merely begins with a type keyword is no type in free form.
  load("realpart = 1");
  zor_typespec ts;
  EXPECT_EQ(zor_match_type_spec(&ts, 1), MATCH_NO);
  EXPECT_EQ(ts.type, BT_UNKNOWN);

  const std::pair<const char *, const char *> errors[] = {
      {"complex*7 z", "Old-style kind 7 not supported for type COMPLEX at (1)"},
      {"integer(kind=3) z", "Kind 3 not supported for type INTEGER at (1)"},
      {"real(8 z", "Missing right paren at (1)"},
      {"character(len=2, 3) z", "Syntax error in CHARACTER declaration at (1)"},
      {"character*(1 z", "Syntax error in character length specification at (1)"},
  };
  for (const auto &[text, message] : errors) {
    load(text);
    EXPECT_EQ(zor_match_type_spec(&ts, 1), MATCH_ERROR) << text;
    EXPECT_EQ(pending(), message) << text;
  }
}

// Without the double colon, "integer" is taken alone and ", pointer x" is left where the entity
// names should start.
TEST_F(DeclTest, AttributesWithoutColonsAreNoList) {
  load("integer, pointer x");
  EXPECT_EQ(zor_match_data_decl(), MATCH_ERROR);
  EXPECT_EQ(pending(), "Syntax error in data declaration at (1)");
  EXPECT_EQ(symbol("x"), nullptr);
}

// An assumed length becomes that of the value, here 3. With a fixed length the value is fitted
// instead: 'abc' is padded with two blanks for 5 and cut to "ab" for 2.
TEST_F(DeclTest, CharacterParametersTakeTheirLength) {
  declare("character(*), parameter :: s = 'abc'");
  zor_symbol *s = symbol("s");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(int_value(s->ts.cl->length), "3");
  EXPECT_EQ(char_value(s->value), "abc");

  declare("character(len=5), parameter :: s = 'abc'");
  EXPECT_EQ(char_value(symbol("s")->value), "abc  ");

  declare("character(len=2), parameter :: s = 'abc'");
  EXPECT_EQ(char_value(symbol("s")->value), "ab");

  // Each assumed-length entity takes its own length.
  declare("character(*), parameter :: a = 'x', b = 'yyyy'");
  EXPECT_EQ(int_value(symbol("a")->ts.cl->length), "1");
  EXPECT_EQ(int_value(symbol("b")->ts.cl->length), "4");
  // With one shared record, the 4 of b would overwrite the 1 of a.
  EXPECT_NE(symbol("a")->ts.cl, symbol("b")->ts.cl);
}

// The value remains one constant 7 that carries rank 1; it is not expanded into three elements.
TEST_F(DeclTest, ScalarValueOfArrayParameterTakesItsRank) {
  declare("integer, dimension(3), parameter :: a = 7");
  zor_symbol *a = symbol("a");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->as, nullptr);
  EXPECT_EQ(a->as->rank, 1);
  EXPECT_EQ(a->value->rank, 1);
  EXPECT_EQ(int_value(a->value), "7");
}

// The literal 5 has default kind 4, so the stored value must be converted to reach kind 8.
TEST_F(DeclTest, ValuesAreConvertedToTheSymbolsKind) {
  declare("integer(kind=8) :: big = 5");
  EXPECT_EQ(symbol("big")->value->ts.kind, 8);
  EXPECT_EQ(int_value(symbol("big")->value), "5");
}

// The length after b applies to b alone, and a keeps the 4 of the statement.
TEST_F(DeclTest, EntityLengthOverridesStatementLength) {
  declare("character(len=4) :: a, b*9");
  EXPECT_EQ(int_value(symbol("a")->ts.cl->length), "4");
  EXPECT_EQ(int_value(symbol("b")->ts.cl->length), "9");
}

// The comma is accepted here without a double colon because it follows the old star form of the
// length.
TEST_F(DeclTest, OldCharacterSelectorMayBeFollowedByAComma) {
  declare("character*10, x");
  EXPECT_EQ(int_value(symbol("x")->ts.cl->length), "10");
}

}  // namespace
