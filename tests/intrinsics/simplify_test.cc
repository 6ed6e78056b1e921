// The folders of the inquiry, conversion, numeric and character functions
// on constant arguments, against hand-computed values, and their messages.

#include "intrinsic_fixture.h"

namespace {

struct fold_case {
  const char *call;
  const char *value;
};

}  // namespace

TEST_F(IntrinsicTest, InquiryFunctions) {
  static const fold_case cases[] = {
      {"kind(1.0d0)", "8_4"},
      {"kind('a')", "1_4"},
      {"kind(.true._1)", "1_4"},
      {"kind((1.0_10, 0.0_10))", "10_4"},
      {"selected_int_kind(2)", "1_4"},
      {"selected_int_kind(3)", "2_4"},
      {"selected_int_kind(9)", "4_4"},
      {"selected_int_kind(10)", "8_4"},
      {"selected_int_kind(19)", "-1_4"},
      {"selected_real_kind(6)", "4_4"},
      {"selected_real_kind(7)", "8_4"},
      {"selected_real_kind(15)", "8_4"},
      {"selected_real_kind(18)", "10_4"},
      {"selected_real_kind(19)", "-1_4"},
      {"selected_real_kind(r=38)", "8_4"},
      {"selected_real_kind(r=5000)", "-2_4"},
      {"selected_real_kind(19, 5000)", "-3_4"},
      {"selected_real_kind(p=0)", "4_4"},
      {"huge(0)", "2147483647_4"},
      {"huge(0_1)", "127_1"},
      {"huge(0_8)", "9223372036854775807_8"},
      {"huge(1.0)", "3.4028235E+38_4"},
      {"huge(1.0d0)", "1.7976931348623157E+308_8"},
      {"tiny(1.0)", "1.1754944E-38_4"},
      {"tiny(1.0d0)", "2.2250738585072014E-308_8"},
      {"epsilon(1.0)", "1.1920929E-7_4"},
      {"epsilon(1.0d0)", "2.220446049250313E-16_8"},
      {"digits(0)", "31_4"},
      {"digits(1.0)", "24_4"},
      {"digits(1.0_10)", "64_4"},
      {"radix(1.0)", "2_4"},
      {"range(0)", "9_4"},
      {"range(0_8)", "18_4"},
      {"range(1.0)", "37_4"},
      {"range(1.0d0)", "307_4"},
      {"range((1.0, 1.0))", "37_4"},
      {"precision(1.0)", "6_4"},
      {"precision(1.0d0)", "15_4"},
      {"precision(1.0_10)", "18_4"},
      {"minexponent(1.0)", "-125_4"},
      {"maxexponent(1.0)", "128_4"},
      {"maxexponent(1.0d0)", "1024_4"},
      {"minexponent(1.0d0)", "-1021_4"},
      {"bit_size(0)", "32_4"},
      {"bit_size(0_2)", "16_4"},
  };
  for (const fold_case &c : cases) EXPECT_EQ(folded(c.call), c.value) << c.call;
}

TEST_F(IntrinsicTest, TypeConversions) {
  static const fold_case cases[] = {
      {"int(-3.7)", "-3_4"},
      {"int(3.7)", "3_4"},
      {"int(7, 8)", "7_8"},
      {"int(7_8)", "7_4"},
      {"int((2.9, 1.0))", "2_4"},
      {"int(-2.5d0, kind=2)", "-2_2"},
      {"ifix(2.5)", "2_4"},
      {"idint(-2.5d0)", "-2_4"},
      {"nint(-2.5)", "-3_4"},
      {"nint(2.5)", "3_4"},
      {"nint(2.4999)", "2_4"},
      {"nint(2.5, 8)", "3_8"},
      {"idnint(-0.5d0)", "-1_4"},
      {"real(3)", "3.E+0_4"},
      {"real(3, 8)", "3.E+0_8"},
      {"real(0.1d0)", "1.E-1_4"},
      {"real((1.5d0, 2.0d0))", "1.5E+0_8"},
      {"float(2)", "2.E+0_4"},
      {"sngl(0.5d0)", "5.E-1_4"},
      {"dble(1)", "1.E+0_8"},
      {"dble(0.1)", "1.0000000149011612E-1_8"},
      {"dble((2.0, 3.0))", "2.E+0_8"},
      {"cmplx(1, 2)", "(1.E+0,2.E+0)_4"},
      {"cmplx(1.5d0)", "(1.5E+0,0.0)_4"},
      {"cmplx((1.0, 2.0), kind=8)", "(1.E+0,2.E+0)_8"},
      {"cmplx(1, 2.5, 8)", "(1.E+0,2.5E+0)_8"},
      {"dcmplx(1, 2)", "(1.E+0,2.E+0)_8"},
      {"logical(.true., 1)", ".true._1"},
      {"logical(.false._8)", ".false._4"},
  };
  for (const fold_case &c : cases) EXPECT_EQ(folded(c.call), c.value) << c.call;
}

TEST_F(IntrinsicTest, NumericFunctions) {
  static const fold_case cases[] = {
      {"abs(-4)", "4_4"},
      {"abs(-2.5)", "2.5E+0_4"},
      {"abs(-2.5d0)", "2.5E+0_8"},
      {"abs((3.0, 4.0))", "5.E+0_4"},
      {"abs((-5.0d0, 12.0d0))", "1.3E+1_8"},
      {"max(1, 5, 3)", "5_4"},
      {"min(1, 5, 3)", "1_4"},
      {"max(1, 3)", "3_4"},
      {"max(1.5, 2.5)", "2.5E+0_4"},
      {"min(-1.5d0, 2.5d0)", "-1.5E+0_8"},
      {"max('ab', 'b')", "'b'_1"},
      {"min('ab', 'b', 'aa')", "'aa'_1"},
      {"amax0(1, 2)", "2.E+0_4"},
      {"max1(1.5, 2.5)", "2_4"},
      {"amin1(1.5, 2.5)", "1.5E+0_4"},
      {"mod(-7, 3)", "-1_4"},
      {"mod(7, -3)", "1_4"},
      {"modulo(-7, 3)", "2_4"},
      {"modulo(7, -3)", "-2_4"},
      {"modulo(6, 3)", "0_4"},
      {"modulo(-6, 3)", "0_4"},
      {"mod(5.5, 2.0)", "1.5E+0_4"},
      {"mod(-5.5, 2.0)", "-1.5E+0_4"},
      {"modulo(-5.5, 2.0)", "5.E-1_4"},
      {"modulo(5.5d0, -2.0d0)", "-5.E-1_8"},
      {"mod(-7_8, 3_8)", "-1_8"},
  };
  for (const fold_case &c : cases) EXPECT_EQ(folded(c.call), c.value) << c.call;
}

TEST_F(IntrinsicTest, CharacterFunctions) {
  static const fold_case cases[] = {
      {"len('hello')", "5_4"},
      {"len('')", "0_4"},
      {"len_trim('ab  ')", "2_4"},
      {"len_trim('   ')", "0_4"},
      {"lnblnk('a b ')", "3_4"},
      {"achar(65)", "'A'_1"},
      {"achar(127)", "'?'_1"},
      {"char(66)", "'B'_1"},
      {"iachar('?')", "63_4"},
      {"iachar('A')", "65_4"},
      {"ichar('a')", "97_4"},
  };
  for (const fold_case &c : cases) EXPECT_EQ(folded(c.call), c.value) << c.call;
}

TEST_F(IntrinsicTest, CharAndAcharHaveLengthOne) {
  match m;
  zor_expr *e = call("char(65)", &m);
  ASSERT_EQ(m, MATCH_YES);
  ASSERT_NE(e->ts.cl, nullptr);
  EXPECT_EQ(value(e->ts.cl->length), "1_4");
  zor_free_expr(e);
}

TEST_F(IntrinsicTest, AsciiTables) {
  EXPECT_EQ(zor_ascii_table[127], '?');
  EXPECT_EQ(zor_ascii_table[63], '?');
  EXPECT_EQ(zor_xascii_table[static_cast<int>('?')], 63);
  EXPECT_EQ(zor_xascii_table[127], 0);
  EXPECT_EQ(zor_xascii_table[200], 200);
}

TEST_F(IntrinsicTest, FolderMessages) {
  static const fold_case cases[] = {
      {"mod(1, 0)", "Second argument MOD at (1) is zero"},
      {"mod(1.0, 0.0)", "Second argument of MOD at (1) is zero"},
      {"modulo(1, 0)", "Second argument of MODULO at (1) is zero"},
      {"modulo(1.0d0, 0.0d0)", "Second argument of MODULO at (1) is zero"},
      {"iachar('ab')", "Argument of IACHAR at (1) must be of length one"},
      {"ichar('')", "Argument of ICHAR at (1) must be of length one"},
      {"char(256)", "Bad character in CHAR function at (1)"},
      {"char(-1)", "Bad character in CHAR function at (1)"},
      {"achar(300)", "Bad character in ACHAR function at (1)"},
      {"int(1.0, 3)", "Invalid KIND parameter of INT at (1)"},
      {"real(1, 16)", "Invalid KIND parameter of REAL at (1)"},
      {"char(65, 4)", "Invalid KIND parameter of CHAR at (1)"},
      {"nint(1.0, k)", "KIND parameter of NINT at (1) must be an initialization expression"},
  };
  for (const fold_case &c : cases) {
    EXPECT_EQ(folded(c.call), "<error>") << c.call;
    EXPECT_EQ(pending(), c.value) << c.call;
  }
}

TEST_F(IntrinsicTest, OverflowingResultsAreReportedAtOnce) {
  for (const char *text : {"int(2.5e9)", "nint(-3.0e9)", "abs(-2147483647-1)", "int(1e30, 8)"}) {
    // Loading the source clears the counts; the message is counted
    // without waiting for the statement to end.
    int warnings, errors;
    EXPECT_EQ(folded(text), "<error>") << text;
    zor_get_errors(&warnings, &errors);
    EXPECT_EQ(errors, 1) << text;
    EXPECT_EQ(pending(), "") << text;
  }
}
