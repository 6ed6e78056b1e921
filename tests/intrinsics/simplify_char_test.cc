// The character folders on constant strings, against values worked out by
// hand, and the message of a bad repetition count.

#include "intrinsic_fixture.h"

namespace {

using CharTest = IntrinsicTest;

}  // namespace

TEST_F(CharTest, AdjustTrimRepeat) {
  // The adjust functions keep the length, while TRIM shortens. An empty string may be repeated
  // 2147483647 times because the result length is still 0.
  static const fold_case cases[] = {
      {"adjustl('  ab')", "'ab  '_1"},
      {"adjustl('ab')", "'ab'_1"},
      {"adjustl('   ')", "'   '_1"},
      {"adjustl('')", "''_1"},
      {"adjustr('ab  ')", "'  ab'_1"},
      {"adjustr(' a b ')", "'  a b'_1"},
      {"adjustr('   ')", "'   '_1"},
      {"trim('ab  ')", "'ab'_1"},
      {"trim(' a')", "' a'_1"},
      {"trim('   ')", "''_1"},
      {"repeat('ab', 3)", "'ababab'_1"},
      {"repeat('x', 0)", "''_1"},
      {"repeat('', 5)", "''_1"},
      {"repeat('', 2147483647)", "''_1"},
      {"repeat(' a', 2_8)", "' a a'_1"},
      {"new_line('a')", "'\n'_1"},
  };
  for (const fold_case &c : cases) EXPECT_EQ(folded(c.call), c.value) << c.call;
}

// Positions count from 1, and 0 means not found. An empty substring matches at 1 going forward and
// at length + 1 going back, so 4 for 'abc'. Matches may overlap: 'abaab' occurs in 'abaabaab' at 1
// and at 4, and the backward search must return 4.
TEST_F(CharTest, Searches) {
  static const fold_case cases[] = {
      {"index('abcab', 'ab', .true.)", "4_4"},
      {"index('abcab', 'ab')", "1_4"},
      {"index('abc', 'a', .true.)", "1_4"},
      {"index('abc', '')", "1_4"},
      {"index('abc', '', .true.)", "4_4"},
      {"index('', '', back=.true.)", "1_4"},
      {"index('ab', 'abc')", "0_4"},
      {"index('xyz', 'q', .true.)", "0_4"},
      {"index('aaab', 'aab')", "2_4"},
      {"index('abababc', 'ababc')", "3_4"},
      {"index('abaabaab', 'abaab', .true.)", "4_4"},
      {"index('abcabc', 'c', back=.false.)", "3_4"},
      {"scan('hello', 'l', .true.)", "4_4"},
      {"scan('hello', 'l')", "3_4"},
      {"scan('hello', 'ol')", "3_4"},
      {"scan('hello', 'xyz')", "0_4"},
      {"scan('hello', '')", "0_4"},
      {"scan('', 'a')", "0_4"},
      {"verify('abc', 'c', .true.)", "2_4"},
      {"verify('aaa', 'a')", "0_4"},
      {"verify('abc', 'ab')", "3_4"},
      {"verify('abc', '')", "1_4"},
      {"verify('abc', '', .true.)", "3_4"},
      {"verify('ab  ', ' ', .true.)", "2_4"},
      {"verify('', 'a')", "0_4"},
  };
  for (const fold_case &c : cases) EXPECT_EQ(folded(c.call), c.value) << c.call;
}

// The shorter operand compares as if padded with blanks: 'ab' equals 'ab ', but is less than 'ab!'
// because '!' sorts after the blank. SELECTED_CHAR_KIND ignores case and trailing blanks, not
// leading ones.
TEST_F(CharTest, ComparisonsMergeKinds) {
  static const fold_case cases[] = {
      {"lge('a', 'b')", ".false._4"},
      {"lge('b', 'b')", ".true._4"},
      {"lgt('b', 'a')", ".true._4"},
      {"lgt('b', 'b')", ".false._4"},
      {"lle('ab', 'ab ')", ".true._4"},
      {"llt('ab', 'ab ')", ".false._4"},
      {"llt('ab', 'ab!')", ".true._4"},
      {"llt('A', 'a')", ".true._4"},
      {"lge('', ' ')", ".true._4"},
      {"merge(1, 2, .true.)", "1_4"},
      {"merge('a', 'b', .false.)", "'b'_1"},
      {"merge(1.5, 2.5, .false.)", "2.5E+0_4"},
      {"merge(1_8, 2_8, 1 > 0)", "1_8"},
      {"selected_char_kind('ascii')", "1_4"},
      {"selected_char_kind('DEFAULT  ')", "1_4"},
      {"selected_char_kind('Ascii')", "1_4"},
      {"selected_char_kind('  ascii')", "-1_4"},
      {"selected_char_kind('iso_10646')", "-1_4"},
      {"selected_char_kind('')", "-1_4"},
  };
  for (const fold_case &c : cases) EXPECT_EQ(folded(c.call), c.value) << c.call;
}

TEST_F(CharTest, RepeatMessages) {
  // A count fails when negative or when beyond the default integer range, as 10000000000 is. The
  // last text shows that the count is checked even if the string is not constant.
  for (const char *text : {"repeat('ab', -1)", "repeat('ab', 10000000000_8)", "repeat(s, -1)"}) {
    EXPECT_EQ(folded_typed(text), "<error>") << text;
    EXPECT_EQ(pending(), "Invalid second argument of REPEAT at (1)") << text;
  }
}

// Arguments that are not constant keep the call; so does a repetition
// whose result would be too long to build at compile time.
TEST_F(CharTest, NotFolded) {
  // The first count is valid but asks for 2000000000 characters, so the call stays without a
  // message.
  for (const char *text : {"repeat('ab', 1000000000)", "repeat('ab', n)", "repeat(s, 2)",
                           "index('abc', 'b', b)", "scan(s, 'a')", "verify('a', s)",
                           "adjustl(s)", "trim(s)", "lgt(s, 'a')", "merge(1, 2, b)"}) {
    EXPECT_EQ(folded_typed(text), "<not constant>") << text;
    EXPECT_EQ(pending(), "") << text;
  }
}

// A constant mask is enough to fold MERGE. The chosen source replaces the call even if it is a
// variable, and a variable in the source not chosen does not stop the other from becoming the
// constant result.
TEST_F(CharTest, MergeOfVariablePicksSource) {
  match m;
  zor_expr *e = typed_call("merge(n, 2, .true.)", &m);
  ASSERT_EQ(m, MATCH_YES);
  EXPECT_EQ(e->type, EXPR_VARIABLE);
  zor_free_expr(e);
  EXPECT_EQ(folded_typed("merge(2, n, .true.)"), "2_4");
}

TEST_F(CharTest, NewLineOfVariable) {
  EXPECT_EQ(folded_typed("new_line(s)"), "'\n'_1");
}

// Folding and freeing the result leaves no number behind.
TEST_F(CharTest, FoldingKeepsNoNumbers) {
  for (const char *text : {"index('abcab', 'ab', .true.)", "verify('abc', '')", "repeat('ab', 3)",
                           "adjustr('ab  ')", "merge(1_8, 2_8, .false.)", "lgt('b', 'a')",
                           "selected_char_kind('ascii')", "repeat('ab', -1)"}) {
    folded_typed(text);  // the source is loaded before the count is taken
    int before = big_active_count();
    // This second run is the measured one: it must free every number it creates, also when REPEAT
    // ends in an error.
    folded_typed(text);
    pending();
    EXPECT_EQ(big_active_count(), before) << text;
  }
}
