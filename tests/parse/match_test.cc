// Unit tests of the primitive matchers and the pattern language, run on
// small sources loaded through the real line store and character reader.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "parse/parse.h"
#include "source_fixture.h"

namespace {

// Each test loads its source through the shared fixture.
class Match : public SourceTest {
 public:
  // The extension picks the source form: the default loads free form, and the fixed-form test
  // passes ".f" instead.
  void load(const std::string &text, const char *extension = ".f90") {
    load_source(text, extension);
  }
};
using ParseDeathTest = Match;

// One zor_match_eos call has to pass both semicolons and the blanks around them, so the reader
// stands right on "y" and the empty statement between the semicolons is never seen.
TEST_F(Match, EosSkipsEverySemicolon) {
  load("x = 1 ; ; y = 2\n");
  EXPECT_EQ(zor_match("x = 1"), MATCH_YES);
  EXPECT_EQ(zor_match_eos(), MATCH_YES);
  EXPECT_EQ(rest(), "y = 2");
}

TEST_F(Match, EosConsumesComment) {
  load("a ! note\n");
  EXPECT_EQ(zor_match("a"), MATCH_YES);
  EXPECT_EQ(zor_match_eos(), MATCH_YES);
  EXPECT_TRUE(zor_at_eol());
}

// The limit is tested from both sides: 63 letters fit, and 64 are an error rather than MATCH_NO,
// so an overlong name is not quietly tried as something else. The buffer needs one byte more than
// the limit for the terminator.
TEST_F(Match, NameLengthLimit) {
  std::string n63(63, 'a'), n64(64, 'b');
  load(n63 + " " + n64 + "\n");
  char buffer[ZOR_MAX_SYMBOL_LEN + 1];
  ASSERT_EQ(zor_match_name(buffer), MATCH_YES);
  EXPECT_EQ(std::string(buffer), n63);
  EXPECT_EQ(zor_match_name(buffer), MATCH_ERROR);
}

TEST_F(Match, NameIsLowerCaseAndRestoresOnNo) {
  load("AbC1_ 9\n");
  char buffer[ZOR_MAX_SYMBOL_LEN + 1];
  ASSERT_EQ(zor_match_name(buffer), MATCH_YES);
  EXPECT_STREQ(buffer, "abc1_");
  // The saved position is just after "abc1_", before the blank. A digit cannot start a name, so
  // the second call must give back the blank it skipped as well.
  zor_locus before = zor_current_locus;
  EXPECT_EQ(zor_match_name(buffer), MATCH_NO);
  EXPECT_EQ(zor_current_locus.nextc, before.nextc);
}

TEST_F(Match, StatementLabelRange) {
  load("99999 100000 0 x\n");
  zor_st_label *label = nullptr;
  ASSERT_EQ(zor_match_st_label(&label, 0), MATCH_YES);
  EXPECT_EQ(label->value, 99999);
  zor_locus before = zor_current_locus;
  // Six digits are too many for a label, yet the position is restored even on this error. That is
  // why the pattern " 100000" below can step over the number by hand before the next label is
  // read.
  EXPECT_EQ(zor_match_st_label(&label, 0), MATCH_ERROR);
  EXPECT_EQ(zor_current_locus.nextc, before.nextc);
  ASSERT_EQ(zor_match(" 100000"), MATCH_YES);
  ASSERT_EQ(zor_match_st_label(&label, 0), MATCH_YES);
  EXPECT_EQ(label->value, 0);
  EXPECT_EQ(zor_match_st_label(&label, 0), MATCH_NO);
}

// With a second argument of 0 the value 99999999 still passes and 123456789 fails. With 1 the
// limit is tighter: 123456 is refused while 00012 is taken, its leading zeros counting for nothing
// in the value 12.
TEST_F(Match, SmallLiteralIntLimits) {
  load("123456 123456789 12345\n");
  int v = 0;
  EXPECT_EQ(zor_match_small_literal_int(&v, 1), MATCH_ERROR);
  load("123456789 99999999\n");
  EXPECT_EQ(zor_match_small_literal_int(&v, 0), MATCH_ERROR);
  load("99999999 00012\n");
  ASSERT_EQ(zor_match_small_literal_int(&v, 0), MATCH_YES);
  EXPECT_EQ(v, 99999999);
  ASSERT_EQ(zor_match_small_literal_int(&v, 1), MATCH_YES);
  EXPECT_EQ(v, 12);
}

// The longest operator wins, so "/=" is not read as a division, but a blank splits it: "/ =" gives
// INTRINSIC_DIVIDE. Dotted names match in either case. "=>" must be refused as a whole, with the
// reader back at its start.
TEST_F(Match, IntrinsicOperators) {
  struct {
    const char *text;
    match result;
    zor_intrinsic_op op;
  } cases[] = {
      {".NE.", MATCH_YES, INTRINSIC_NE},  {"//", MATCH_YES, INTRINSIC_CONCAT},
      {"/=", MATCH_YES, INTRINSIC_NE},    {"**", MATCH_YES, INTRINSIC_POWER},
      {"/ =", MATCH_YES, INTRINSIC_DIVIDE}, {"<=", MATCH_YES, INTRINSIC_LE},
      {".neqv.", MATCH_YES, INTRINSIC_NEQV}, {"=>", MATCH_NO, INTRINSIC_NONE},
  };
  for (const auto &c : cases) {
    load(std::string(c.text) + "\n");
    zor_locus start = zor_current_locus;
    zor_intrinsic_op op = INTRINSIC_NONE;
    EXPECT_EQ(zor_match_intrinsic_op(&op), c.result) << c.text;
    if (c.result == MATCH_YES)
      EXPECT_EQ(op, c.op) << c.text;
    else
      EXPECT_EQ(zor_current_locus.nextc, start.nextc) << c.text;
  }
}

TEST_F(Match, OperatorNames) {
  EXPECT_STREQ(zor_op2string(INTRINSIC_ASSIGN), "=");
  EXPECT_STREQ(zor_op2string(INTRINSIC_UMINUS), "-");
  EXPECT_STREQ(zor_op2string(INTRINSIC_EQ), ".eq.");
  EXPECT_STREQ(zor_op2string(INTRINSIC_NOT), ".not.");
}

// The longest entry wins whatever its place in the table: "end do" beats the earlier "end". A
// blank in an entry stands for any number of blanks, none included, so "end   do" and "enddo" both
// give 2. No word boundary is needed, so "ending" still gives 1. When nothing fits, the tag of the
// closing null entry, 9, comes back and the position is unchanged.
TEST_F(Match, StringsTakeTheLongestAndOptionalBlanks) {
  static const mstring table[] = {
      {"end", nullptr, 1}, {"end do", nullptr, 2}, {"endif", nullptr, 3},
      {nullptr, nullptr, 9}};
  load("end   do x\n");
  EXPECT_EQ(zor_match_strings(table), 2);
  EXPECT_EQ(rest(), " x");
  load("enddo\n");
  EXPECT_EQ(zor_match_strings(table), 2);
  load("ending\n");
  EXPECT_EQ(zor_match_strings(table), 1);
  load("elsewhere\n");
  EXPECT_EQ(zor_match_strings(table), 9);
  EXPECT_EQ(rest(), "elsewhere");
}

TEST_F(Match, FixedFormKeywordWithLabel) {
  for (const char *line : {"      GOTO10\n", "      G O T O 1 0\n"}) {
    load(line, ".f");
    zor_skip_comments();
    // Reads past columns 1 to 6 one character at a time, so that the pattern starts at the
    // statement text. Blanks mean nothing there in fixed form, so "G O T O 1 0" must give label 10
    // just as "GOTO10" does.
    for (int i = 0; i < 6; i++) (void)zor_next_char_literal(0);
    zor_st_label *label = nullptr;
    EXPECT_EQ(zor_match("go to %l%t", &label), MATCH_YES) << line;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->value, 10);
  }
}

TEST_F(Match, PatternRestoresPositionOnFailure) {
  load("abc : def\n");
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  zor_locus start = zor_current_locus;
  // "%n" has already taken "abc" when "=" fails against ":". The whole pattern must be undone, or
  // the next call could not read the name again.
  EXPECT_EQ(zor_match("%n = ", name), MATCH_NO);
  EXPECT_EQ(zor_current_locus.nextc, start.nextc);
  EXPECT_EQ(zor_match("%n :", name), MATCH_YES);
  EXPECT_STREQ(name, "abc");
  EXPECT_EQ(zor_match("%% "), MATCH_NO);
}

TEST_F(Match, StatementNames) {
  EXPECT_STREQ(zor_ascii_statement(ST_ARITHMETIC_IF), "arithmetic IF");
  EXPECT_STREQ(zor_ascii_statement(ST_ASSIGN), "ASSIGN");
  EXPECT_STREQ(zor_ascii_statement(ST_ALL_STOP), "ALL STOP");
  EXPECT_STREQ(zor_state_name(COMP_CONTAINS), "a contained subprogram");
  EXPECT_STREQ(zor_state_name(COMP_DERIVED), "a DERIVED TYPE block");
}

}  // namespace

namespace {

TEST_F(ParseDeathTest, NestingDepthIsAFatalError) {
  load("continue\n");
  // The states belong to the caller and are linked by address, so the vector gets its full size up
  // front and is not grown. The one extra element is for the push that must fail.
  std::vector<zor_state_data> states(ZOR_MAX_NESTING + 1);
  zor_state_stack = nullptr;
  for (int i = 0; i < ZOR_MAX_NESTING; i++)
    zor_push_state(&states[i], COMP_IF, nullptr);
  // The exit happens in a child process. The stack in this process therefore still holds exactly
  // ZOR_MAX_NESTING states, which is the number the last loop pops.
  EXPECT_EXIT(zor_push_state(&states.back(), COMP_IF, nullptr),
              testing::ExitedWithCode(1), "Constructs nested more than 1000");
  for (int i = 0; i < ZOR_MAX_NESTING; i++) zor_pop_state();
}

}  // namespace
