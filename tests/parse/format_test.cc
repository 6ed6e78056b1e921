// FORMAT checking: constant formats of data transfer statements (warnings
// 100 and 162) and the FORMAT statement with the text it stores.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "primary_fixture.h"

namespace {

class FormatTest : public ExprTest {
 public:
  void TearDown() override {
    zor_statement_label = nullptr;
    ExprTest::TearDown();
  }

  // Checks `text` as a constant format at the start of a loaded line;
  // returns what was written on the error stream.
  std::string check(const std::string &text, bool is_input, bool has_item,
                    zor_try expected) {
    zor_try t;
    std::string out = checked(text, is_input, has_item, &t);
    EXPECT_EQ(t, expected) << text;
    return out;
  }

  // The same, giving the result in `t`.
  std::string checked(const std::string &text, bool is_input, bool has_item, zor_try *t) {
    load("      x");
    zor_buffer_error(0);
    zor_expr *e = zor_char_expr(static_cast<int>(text.size()),
                                zor_default_character_kind(), &zor_current_locus);
    text.copy(e->value.character.string, text.size());
    testing::internal::CaptureStderr();
    *t = zor_check_format_string(e, is_input, has_item);
    std::string out = testing::internal::GetCapturedStderr();
    zor_free_expr(e);
    return out;
  }

  // Matches a FORMAT statement labelled 10 and returns its stored text.
  std::string stored(const std::string &text) {
    load(text);
    // The label has to be fetched after load(), which replaces the namespace. zor_match_format
    // leaves its result in the format field of this label.
    zor_statement_label = zor_get_st_label(10);
    match m = zor_match_format();
    // This check does not stop the helper, so the guard below is still needed. The message
    // operands are evaluated on failure alone, which matters because pending() clears the error it
    // returns.
    EXPECT_EQ(m, MATCH_YES) << text.substr(0, 60) << ": " << pending();
    zor_expr *f = zor_statement_label->format;
    // A failed match gives a marker that differs from the stored texts the callers expect, so
    // their comparison fails too and a null format is not dereferenced.
    if (m != MATCH_YES || f == nullptr) return "<none>";
    EXPECT_EQ(f->ts.type, BT_CHARACTER);
    // The byte after the counted text must be a NUL that the length leaves out: "(I5)" has length
    // 4 and its terminator at index 4.
    EXPECT_EQ(f->value.character.string[f->value.character.length], '\0');
    return std::string(f->value.character.string,
                       static_cast<size_t>(f->value.character.length));
  }
};

// One row for check(). The message is just the part between "Warning (100): " and " in format
// string at (1)", and an empty message also means that SUCCESS is expected.
struct FormatCase {
  const char *text;
  bool is_input;
  const char *message;  // "" when the format is valid
};

// The direction matters: (I0) passes for output but fails for input. A count before H takes that
// many characters whatever they are, so in (5HAB) just the three characters "AB)" remain for a
// count of 5 and the text ends too early. Very large repeat counts are accepted, even one of
// twenty digits.
TEST_F(FormatTest, ConstantFormats) {
  static const FormatCase cases[] = {
      {"(I5, 2X, F10.3)", false, ""},
      {"(I5 F10.3)", false, ""},
      {"(1P E10.3)", false, ""},
      {"(1PE10.3)", false, ""},
      {"(0P, F5.1)", false, ""},
      {"(-2P, E12.4E3)", false, ""},
      {"(3HABC, I5)", false, ""},
      {"(A, $)", false, ""},
      {"((I5, 2(A, /)), :, 'it''s')", false, ""},
      {"(TL5, TR3, T1, L2, G10.2, EN12.3, ES9.2E2, D9.2, B8.8, O4, Z4)",
       false, ""},
      {"(BN, BZ, SP, SS, S, DC, DP, I5)", false, ""},
      {"()", false, ""},
      {"(I5) trailing text is not looked at", false, ""},
      {"(2000000000(I5))", false, ""},
      {"(99999999999999999999X)", false, ""},
      {"(I0)", false, ""},
      {"(I0)", true, "Positive width required"},
      {"(F0.3)", true, "Positive width required"},
      {"", false, "Missing leading left parenthesis"},
      {"I5", false, "Missing leading left parenthesis"},
      {"(I5,)", false, "Missing edit descriptor after comma"},
      {"(I5", false, "Unexpected end of format string"},
      {"(5HAB)", false, "Unexpected end of format string"},
      {"('abc", false, "Unexpected end of format string"},
      {"(F10)", false, "Period required"},
      {"(E10)", false, "Period required"},
      {"(E10.3E)", false, "Positive exponent width required"},
      {"(E0.3)", false, "Positive width required"},
      {"(I5.)", false, "Nonnegative width required"},
      {"(X)", false, "X descriptor requires leading space count"},
      {"(P)", false, "P descriptor requires leading scale factor"},
      {"(0X)", false, "Zero repeat count not allowed"},
      {"(-2X)", false, "Expected P edit descriptor"},
      {"($, A)", false, "$ or \\\\ descriptor must be the last specifier"},
      {"((A, $), I5)", false, "$ or \\\\ descriptor must be the last specifier"},
      {"(, I5)", false, "Unexpected comma"},
      {"(.)", false, "Unexpected element"},
      {"(T)", false, "Positive width required"},
      {"(3)", false, "Unexpected element"},
  };
  for (const FormatCase &c : cases) {
    // has_item is false for the whole table, so that warning 162, which depends on a data item,
    // stays out of the output compared here.
    std::string out = check(c.text, c.is_input, false,
                            c.message[0] == '\0' ? SUCCESS : FAILURE);
    if (c.message[0] == '\0') {
      EXPECT_EQ(out, "") << c.text;
    } else {
      // The captured output also holds the text around the message, so the message is searched for
      // and not compared as a whole.
      EXPECT_NE(out.find("Warning (100): " + std::string(c.message) +
                         " in format string at (1)"),
                std::string::npos)
          << c.text << "\n" << out;
    }
  }
}

// Warning 162 does not make the check fail: the result is still SUCCESS. It needs both a data item
// and a format without a data descriptor, so dropping the item or adding an A silences it. A
// Hollerith string such as 2HAB also silences it, while a quoted string does not.
TEST_F(FormatTest, NoDataDescriptorWarning) {
  std::string out = check("('x')", false, true, SUCCESS);
  EXPECT_NE(out.find("Warning (162): No data descriptors seen in format "
                     "string at (1)"),
            std::string::npos) << out;
  EXPECT_EQ(check("('x')", false, false, SUCCESS), "");
  EXPECT_EQ(check("(1X, A)", false, true, SUCCESS), "");
  EXPECT_EQ(check("(2HAB)", false, true, SUCCESS), "");
}

TEST_F(FormatTest, StoredTextDropsBlanksOutsideStrings) {
  EXPECT_EQ(stored("(I5, 2X, F10.3)"), "(I5,2X,F10.3)");
  // The count of 4H takes " x y", blanks included. The blank after y is outside the string and is
  // dropped. Letter case is kept, so i5 stays lower case.
  EXPECT_EQ(stored("( 'a b' , 4H x y , i5 )"), "('a b',4H x y,i5)");
  // Doubled quotes stay doubled in the stored text, which therefore remains a format that can be
  // read again.
  EXPECT_EQ(stored("(\"say \"\"hi\"\"\" , a)"), "(\"say \"\"hi\"\"\",a)");
  EXPECT_EQ(stored("(1p e10.3)"), "(1pe10.3)");
  EXPECT_EQ(stored("(I5, &\n   F10.3)"), "(I5,F10.3)");
  EXPECT_EQ(stored("(I5) ! note"), "(I5)");
}

// The stored text is 9001 characters long: 2 for the first I5, 3 for each of the 2999 that follow
// and 2 for the parentheses. The source spreads it over 150 lines, so the text must keep growing
// across continuations.
TEST_F(FormatTest, StoredTextOfALongFormatIsComplete) {
  std::string text = "(", want = "(";
  // Twenty descriptors to a line, the lines joined by continuation.
  for (int i = 0; i < 3000; i++) {
    // A break falls before descriptors 20, 40 and so on, which keeps the source lines near 100
    // characters.
    if (i > 0) text += i % 20 == 0 ? " , &\n  I5" : " , I5";
    else text += "I5";
    want += i == 0 ? "I5" : ",I5";
  }
  text += ")";
  want += ")";
  EXPECT_EQ(stored(text), want);
}

TEST_F(FormatTest, FaultyStatementIsAnError) {
  // These cases call the matcher directly with buffering left on, so the message is read through
  // pending() and not from the error stream.
  load("(I5,)");
  zor_statement_label = zor_get_st_label(10);
  EXPECT_EQ(zor_match_format(), MATCH_ERROR);
  EXPECT_EQ(pending(), "Missing edit descriptor after comma in format string at (1)");
  // A failed match leaves the label without a format.
  EXPECT_EQ(zor_statement_label->format, nullptr);

  // Text after the closing parenthesis is an error in a statement, while the constant format check
  // above ignores it.
  load("(I5) x");
  zor_statement_label = zor_get_st_label(10);
  EXPECT_EQ(zor_match_format(), MATCH_ERROR);
  EXPECT_EQ(pending(), "Syntax error in FORMAT statement at (1)");

  load("(I5)");
  // The label is set to null by hand because load() does not touch it: it would still be the one
  // fetched before the reload.
  zor_statement_label = nullptr;
  EXPECT_EQ(zor_match_format(), MATCH_ERROR);
  EXPECT_EQ(pending(), "FORMAT statement at (1) does not have a statement label");
}

TEST_F(FormatTest, ArbitraryTextIsCheckedSafely) {
  // Pieces of formats glued at random: each text is checked without
  // reading past its end, and every failure is reported.
  static const char *const pieces[] = {
      "(", ")", ",", "/", ":", "$", "\\", "I5", "F10.3", "E1.2E", "3H",
      "2000000000", "'a''", "\"", "X", "1P", "-", "+", ".", "T", "BN",
      "DC", "A", "0", " ", "H", "Q"};
  std::mt19937 gen(12345);
  std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> count(0, 12);
  for (int i = 0; i < 500; i++) {
    std::string text = "(";
    for (int n = count(gen); n > 0; n--) text += pieces[pick(gen)];
    zor_try t;
    std::string out = checked(text, i % 2, 1, &t);
    EXPECT_EQ(t == FAILURE, out.find("Warning (100)") != std::string::npos) << text;
  }
}

}  // namespace
