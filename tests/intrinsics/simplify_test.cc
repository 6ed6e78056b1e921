// The folders of the inquiry, conversion, numeric and character functions
// on constant arguments, against hand-computed values, and their messages.

#include "intrinsic_fixture.h"

namespace {

}  // namespace

// Checks that references to intrinsic functions with constant arguments fold to the right
// constant, or fail with the right message. Nearly all of the tests walk a table that pairs
// Fortran source text with expected text. folded() turns the source into a printed value, such as
// 8_4 for the value 8 of kind 4, or into a marker such as <error> or <not constant>, and pending()
// then gives the message text. The fold has to come first, because the message and the error count
// read afterwards belong to it. A few tests call the helpers directly, to look at a result's type,
// at KIND handling or at the number of live big numbers.
TEST_F(IntrinsicTest, InquiryFunctions) {
  // The SELECTED_ cases sit on both sides of each limit. Nine decimal digits fit in kind 4, whose
  // HUGE is 2147483647, ten need kind 8, and nineteen exceed its RANGE of 18, so the result is -1.
  // For reals the precision limits are 6, 15 and 18 digits, and r=38 moves to kind 8 because kind
  // 4 has a RANGE of 37. A real request fails with -1 for precision, -2 for range and -3 for both.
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
  // Neither P nor R: nothing to fold (the argument check reports it).
  EXPECT_NE(folded("selected_real_kind()").find('<'), std::string::npos);
  // The message text is dropped on purpose: the check above needs only a marker, which contains
  // '<', in place of a value.
  pending();
}

TEST_F(IntrinsicTest, TypeConversions) {
  // INT cuts toward zero (-2.5d0 gives -2), while NINT rounds halves away from zero (-2.5 gives
  // -3). Without KIND the result has the default kind, so cmplx(1.5d0) is kind 4, but REAL of a
  // complex value keeps the kind of its argument. dble(0.1) shows the order of rounding: 0.1 is
  // first rounded to kind 4, and widening it then exposes the error as 1.0000000149011612E-1.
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
  // MOD takes the sign of its first argument and MODULO that of its second: mod(-7, 3) is -7 + 2*3
  // = -1, and modulo(-7, 3) is -7 + 3*3 = 2. A zero remainder must not be moved by the divisor, so
  // modulo(-6, 3) stays 0 and does not become 3. The old specific names also convert the result:
  // amax0 turns the integer 2 into a real, and max1 finds 2.5 and truncates it to 2.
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
  // Only trailing blanks are dropped from a trimmed length, so 'a b ' counts 3 with its inner
  // blank. The code conversions do not always round-trip: achar(127) gives '?', but iachar('?')
  // gives 63.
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

// The folded result must carry a character length in its type as well as its one-character value,
// since the length is what e->ts.cl holds for later users of the expression.
TEST_F(IntrinsicTest, CharAndAcharHaveLengthOne) {
  match m;
  zor_expr *e = call("char(65)", &m);
  ASSERT_EQ(m, MATCH_YES);
  // The length is read through this pointer on the next line, so a null has to end the test here.
  ASSERT_NE(e->ts.cl, nullptr);
  EXPECT_EQ(value(e->ts.cl->length), "1_4");
  zor_free_expr(e);
}

// Two codes, 63 and 127, share the character '?', so the table that goes back from character to
// code can name only one of them and holds 63. Its entry for 127 is 0, and 200 maps to itself.
TEST_F(IntrinsicTest, AsciiTables) {
  EXPECT_EQ(zor_ascii_table[127], '?');
  EXPECT_EQ(zor_ascii_table[63], '?');
  EXPECT_EQ(zor_xascii_table[static_cast<int>('?')], 63);
  EXPECT_EQ(zor_xascii_table[127], 0);
  EXPECT_EQ(zor_xascii_table[200], 200);
}

TEST_F(IntrinsicTest, FolderMessages) {
  // The cases cover integer and real zero divisors separately, and both ways for a string to miss
  // length one, too long and empty. For CHAR, 256 is the first code above the one-byte range and
  // -1 the first below it.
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
  };
  for (const fold_case &c : cases) {
    EXPECT_EQ(folded(c.call), "<error>") << c.call;
    // This has to follow the fold above, which is what produces the message.
    EXPECT_EQ(pending(), c.value) << c.call;
  }
}

// A KIND argument is judged by the argument check before any folder sees
// it, so a bad one gets the check's message and the reference no match.
TEST_F(IntrinsicTest, KindArgumentsAreCheckedBeforeFolding) {
  // Validity depends on the type of the result, not on the number alone: 2 is refused for AINT, a
  // real result, although INT and FLOOR accept it for an integer one. The last two cases fail on
  // the type and the rank of the KIND argument, before its value matters.
  static const fold_case cases[] = {
      {"int(1.0, 3)", "Invalid kind for INTEGER at (1)"},
      {"real(1, 16)", "Invalid kind for REAL at (1)"},
      {"char(65, 4)", "Invalid kind for CHARACTER at (1)"},
      {"floor(1.0, 3)", "Invalid kind for INTEGER at (1)"},
      {"aint(1.0, 2)", "Invalid kind for REAL at (1)"},
      {"logical(.true., 3)", "Invalid kind for LOGICAL at (1)"},
      {"cmplx(1.0, 2.0, 3)", "Invalid kind for COMPLEX at (1)"},
      {"int(1.0, 4.0)", "'kind' argument of 'int' intrinsic at (1) must be INTEGER"},
      {"int(1.0, [4])", "'kind' argument of 'int' intrinsic at (1) must be a scalar"},
  };
  for (const fold_case &c : cases) EXPECT_EQ(call_error(c.call), c.value) << c.call;
}

// The folders' own KIND messages, for a KIND that reaches them unchecked.
TEST_F(IntrinsicTest, GetKindMessages) {
  zor_expr *three = expr("3");
  // The last argument is the default kind. It must not stand in for a bad KIND: the answer is -1,
  // not 4.
  EXPECT_EQ(get_kind(BT_INTEGER, three, "INT", 4), -1);
  EXPECT_EQ(pending(), "Invalid KIND parameter of INT at (1)");
  // A plain name is no constant, so there is no value to judge and the message differs from the
  // one for 3.
  zor_expr *k = expr("k");
  EXPECT_EQ(get_kind(BT_INTEGER, k, "NINT", 4), -1);
  EXPECT_EQ(pending(), "KIND parameter of NINT at (1) must be an initialization expression");
  // With no KIND expression the default passed in comes back unchanged, here 8.
  EXPECT_EQ(get_kind(BT_REAL, nullptr, "AINT", 8), 8);
  // get_kind leaves both expressions to its caller, so they are freed here.
  zor_free_expr(three);
  zor_free_expr(k);
}

TEST_F(IntrinsicTest, OverflowingResultsAreReportedAtOnce) {
  // Each value is outside its result kind: 2.5e9 is above 2147483647, and -3.0e9 is below
  // -2147483648. The third argument is the smallest default integer, whose absolute value
  // 2147483648 is one too large. 1e30 does not fit even in kind 8, which ends near 9.2e18.
  for (const char *text : {"int(2.5e9)", "nint(-3.0e9)", "abs(-2147483647-1)", "int(1e30, 8)"}) {
    // Loading the source clears the counts; the message is counted
    // without waiting for the statement to end.
    int warnings, errors;
    EXPECT_EQ(folded(text), "<error>") << text;
    // The count must be read before the next case, since loading that source clears it.
    zor_get_errors(&warnings, &errors);
    EXPECT_EQ(errors, 1) << text;
    // An empty text shows that the overflow message was not held back, unlike the messages in
    // FolderMessages.
    EXPECT_EQ(pending(), "") << text;
  }
}

// The folders of the numeric and model functions.  Values follow from the
// definitions: AINT truncates and ANINT rounds half away from zero, each
// keeping the sign of a zero result; the model functions read X as
// f * 2^e with 0.5 <= f < 1.
TEST_F(IntrinsicTest, IntegralValues) {
  // A KIND argument takes effect after truncation: 16777217.0d0 is already whole in kind 8, but
  // kind 4 has 24 bits and rounds 2^24 + 1 to 16777216. Integer results have no signed zero, so
  // ceiling(-0.5) is plain 0 where anint(-0.49) is -0.0. The last case is the lowest default
  // integer, which still fits.
  static const fold_case cases[] = {
      {"aint(2.7)", "2.E+0_4"},
      {"aint(-2.7)", "-2.E+0_4"},
      {"aint(0.5)", "0.0_4"},
      {"aint(-0.5)", "-0.0_4"},
      {"aint(1.0e30)", "1.E+30_4"},
      {"aint(2.7d0, 4)", "2.E+0_4"},
      {"aint(2.5, kind=8)", "2.E+0_8"},
      {"aint(16777217.0d0, 4)", "1.6777216E+7_4"},
      {"aint(-7.5_10)", "-7.E+0_10"},
      {"dint(-3.9d0)", "-3.E+0_8"},
      {"anint(2.5)", "3.E+0_4"},
      {"anint(-2.5)", "-3.E+0_4"},
      {"anint(2.4999)", "2.E+0_4"},
      {"anint(-0.49)", "-0.0_4"},
      {"anint(1.5d0, 4)", "2.E+0_4"},
      {"dnint(-0.5d0)", "-1.E+0_8"},
      {"ceiling(2.1)", "3_4"},
      {"ceiling(-2.1)", "-2_4"},
      {"ceiling(-0.5)", "0_4"},
      {"ceiling(3.0)", "3_4"},
      {"ceiling(1.0e10, kind=8)", "10000000000_8"},
      {"floor(2.9)", "2_4"},
      {"floor(-2.1)", "-3_4"},
      {"floor(-0.5)", "-1_4"},
      {"floor(-2.5, 2)", "-3_2"},
      {"floor(2.5d0, 8)", "2_8"},
      {"floor(-2147483648.0)", "-2147483648_4"},
  };
  for (const fold_case &c : cases) EXPECT_EQ(folded(c.call), c.value) << c.call;
}

TEST_F(IntrinsicTest, DimSignDprodAimagConjg) {
  // DIM is the difference when positive and otherwise zero: 5 - 3 gives 2, 3 - 5 gives 0. SIGN on
  // reals looks at the sign of a zero, so -0.0 makes the result negative, while an integer 0
  // counts as positive. DPROD must multiply in kind 8: 16777215 squared is 281474943156225, which
  // needs 48 bits and would be rounded in kind 4. CONJG negates a zero imaginary part too, giving
  // -0.0.
  static const fold_case cases[] = {
      {"dim(5, 3)", "2_4"},
      {"dim(3, 5)", "0_4"},
      {"dim(-3, -5)", "2_4"},
      {"idim(1, 1)", "0_4"},
      {"dim(7_8, -2_8)", "9_8"},
      {"dim(5.5, 2.0)", "3.5E+0_4"},
      {"dim(2.0, 5.5)", "0.0_4"},
      {"ddim(1d0, -1d0)", "2.E+0_8"},
      {"sign(3, -2)", "-3_4"},
      {"sign(-3, 2)", "3_4"},
      {"sign(-3, 0)", "3_4"},
      {"sign(5_2, -1_2)", "-5_2"},
      {"isign(5, -1)", "-5_4"},
      {"sign(2.5, -1.0)", "-2.5E+0_4"},
      {"sign(-2.5, 0.0)", "2.5E+0_4"},
      {"sign(2.5, -0.0)", "-2.5E+0_4"},
      {"dsign(1d0, -3d0)", "-1.E+0_8"},
      {"dprod(3.0, 4.0)", "1.2E+1_8"},
      {"dprod(0.1, 0.1)", "1.0000000298023226E-2_8"},
      {"dprod(16777215.0, 16777215.0)", "2.81474943156225E+14_8"},
      {"aimag((1.0, -2.5))", "-2.5E+0_4"},
      {"aimag((1.0d0, 3.0d0))", "3.E+0_8"},
      {"dimag((1d0, 0.5d0))", "5.E-1_8"},
      {"aimag((0.0_10, 2.0_10))", "2.E+0_10"},
      {"conjg((1.0, 2.0))", "(1.E+0,-2.E+0)_4"},
      {"dconjg((1.0d0, -0.5d0))", "(1.E+0,5.E-1)_8"},
      {"conjg((3.0_10, 0.0_10))", "(3.E+0,-0.0)_10"},
  };
  for (const fold_case &c : cases) EXPECT_EQ(folded(c.call), c.value) << c.call;
}

TEST_F(IntrinsicTest, ModelFunctions) {
  // For 3.0, which is 0.75 * 2^2, EXPONENT is 2, SPACING is 2^(2-24) = 2.3841858E-7, RRSPACING is
  // 0.75 * 2^24 = 12582912, and set_exponent(3.0, 1) is 0.75 * 2 = 1.5. The literal 1.0e-45
  // becomes the subnormal 2^-149, or 0.5 * 2^-148, so its exponent lies below the MINEXPONENT of
  // -125. SPACING of zero falls back to TINY. Below 1.0 the numbers lie twice as close, so the
  // step down from 1.0 is 2^-24, half the step up.
  static const fold_case cases[] = {
      {"exponent(1.0)", "1_4"},
      {"exponent(0.5)", "0_4"},
      {"exponent(0.0)", "0_4"},
      {"exponent(-8.0)", "4_4"},
      {"exponent(3.0d0)", "2_4"},
      {"exponent(3.4028235e38)", "128_4"},
      {"exponent(1.1754944e-38)", "-125_4"},
      {"exponent(1.0e-45)", "-148_4"},
      {"exponent(1.0_10)", "1_4"},
      {"fraction(3.0)", "7.5E-1_4"},
      {"fraction(-8.0)", "-5.E-1_4"},
      {"fraction(0.0)", "0.0_4"},
      {"fraction(1.0d0)", "5.E-1_8"},
      {"fraction(3.4028235e38)", "9.9999994E-1_4"},
      {"fraction(1.0e-45)", "5.E-1_4"},
      {"spacing(1.0)", "1.1920929E-7_4"},
      {"spacing(-3.0)", "2.3841858E-7_4"},
      {"spacing(1.0d0)", "2.220446049250313E-16_8"},
      {"spacing(0.0)", "1.1754944E-38_4"},
      {"rrspacing(1.0)", "8.388608E+6_4"},
      {"rrspacing(-3.0)", "1.2582912E+7_4"},
      {"rrspacing(0.0)", "0.0_4"},
      {"rrspacing(1.0d0)", "4.503599627370496E+15_8"},
      {"scale(1.5, 3)", "1.2E+1_4"},
      {"scale(-1.0, -2)", "-2.5E-1_4"},
      {"scale(1.0d0, 1023)", "8.98846567431158E+307_8"},
      {"scale(1.0, -149)", "1.E-45_4"},
      {"set_exponent(3.0, 1)", "1.5E+0_4"},
      {"set_exponent(-8.0, 0)", "-5.E-1_4"},
      {"set_exponent(0.0, 5)", "0.0_4"},
      {"set_exponent(1.0d0, -1)", "2.5E-1_8"},
      {"nearest(1.0, 1.0)", "1.0000001E+0_4"},
      {"nearest(1.0, -1.0)", "9.9999994E-1_4"},
      {"nearest(-1.0, 1.0)", "-9.9999994E-1_4"},
      {"nearest(0.0, 1.0)", "1.E-45_4"},
      {"nearest(0.0, -2.0)", "-1.E-45_4"},
      {"nearest(1.0d0, -5.0d0)", "9.999999999999999E-1_8"},
  };
  for (const fold_case &c : cases) EXPECT_EQ(folded(c.call), c.value) << c.call;
}

// Complex arguments: values exact in every part, or the correctly rounded
// parts of the mathematical result (signed zeros as the defining
// formulas give them).
TEST_F(IntrinsicTest, ComplexElementaryFunctions) {
  // Many square roots can be checked by squaring: (2 + i)^2 is 3 + 4i. On the negative real axis
  // the sign of the zero imaginary part picks the root, so (-4.0, -0.0) gives -2i and (-4.0, 0.0)
  // gives 2i. The imaginary part of COS is -sin(x)*sinh(y), which makes it -0.0 at the origin. The
  // LOG case must stay a call, neither folded nor an error.
  static const fold_case cases[] = {
      {"sqrt((0.0, 0.0))", "(0.0,0.0)_4"},
      {"sqrt((-4.0, 0.0))", "(0.0,2.E+0)_4"},
      {"sqrt((-4.0, -0.0))", "(0.0,-2.E+0)_4"},
      {"sqrt((3.0, 4.0))", "(2.E+0,1.E+0)_4"},
      {"sqrt((-3.0, -4.0))", "(1.E+0,-2.E+0)_4"},
      {"sqrt((5.0, 12.0))", "(3.E+0,2.E+0)_4"},
      {"csqrt((0.0, 2.0))", "(1.E+0,1.E+0)_4"},
      {"zsqrt((-5.0d0, 12.0d0))", "(2.E+0,3.E+0)_8"},
      {"sqrt((4d0, 0d0))", "(2.E+0,0.0)_8"},
      {"sqrt((1d0, 1d0))", "(1.09868411346781E+0,4.5508986056222733E-1)_8"},
      {"sqrt((-2.0, 1.0))", "(3.4356076E-1,1.4553467E+0)_4"},
      {"sqrt((0.0_10, -2.0_10))", "(1.E+0,-1.E+0)_10"},
      {"exp((0.0, 0.0))", "(1.E+0,0.0)_4"},
      {"cexp((1.0, 0.0))", "(2.7182817E+0,0.0)_4"},
      {"exp((1d0, 1d0))", "(1.4686939399158851E+0,2.2873552871788423E+0)_8"},
      {"zexp((0d0, 0.5d0))", "(8.775825618903728E-1,4.79425538604203E-1)_8"},
      {"cos((0.0, 0.0))", "(1.E+0,-0.0)_4"},
      {"ccos((0.0, 1.0))", "(1.5430807E+0,-0.0)_4"},
      {"cos((1d0, 1d0))", "(8.33730025131149E-1,-9.888977057628651E-1)_8"},
      {"cos((2.0_10, -1.0_10))", "(-6.4214812471551996483E-1,1.0686074213827783395E+0)_10"},
      {"sin((0.0, 0.0))", "(0.0,0.0)_4"},
      {"csin((0.0, 1.0))", "(0.0,1.1752012E+0)_4"},
      {"zsin((1d0, 1d0))", "(1.2984575814159773E+0,6.349639147847361E-1)_8"},
      {"log((1.0, 0.0))", "<not constant>"},
  };
  for (const fold_case &c : cases) EXPECT_EQ(folded(c.call), c.value) << c.call;
}

// The inverse functions at the ends of their domains, ATAN2 on the axes,
// and the extended kind through the generic names.
TEST_F(IntrinsicTest, InverseAndExtendedFunctions) {
  // The ends -1 and 1 belong to the domains of ACOS and ASIN and must fold. ATAN2 uses the signs
  // of both arguments to find the quadrant: (-1.0, -1.0) gives -3*pi/4 = -2.3561945, where the
  // quotient alone would give pi/4. The kind 10 values carry up to 20 digits, so a result computed
  // only in kind 8 would show.
  static const fold_case cases[] = {
      {"acos(1.0)", "0.0_4"},
      {"acos(-1.0)", "3.1415927E+0_4"},
      {"acos(0.5d0)", "1.0471975511965979E+0_8"},
      {"asin(0.0)", "0.0_4"},
      {"asin(-1.0)", "-1.5707964E+0_4"},
      {"atan2(0.0, -1.0)", "3.1415927E+0_4"},
      {"atan2(-0.0, -1.0)", "3.1415927E+0_4"},
      {"atan2(-0.0, 2.0)", "0.0_4"},
      {"atan2(1.0, 0.0)", "1.5707964E+0_4"},
      {"atan2(-1.0d0, 0.0d0)", "-1.5707963267948966E+0_8"},
      {"atan2(-1.0, -1.0)", "-2.3561945E+0_4"},
      {"tan(0.5d0)", "5.463024898437905E-1_8"},
      {"acos(-1.0_10)", "3.1415926535897932385E+0_10"},
      {"asin(1.0_10)", "1.5707963267948966193E+0_10"},
      {"atan(1.0_10)", "7.8539816339744830963E-1_10"},
      {"atan2(1.0_10, -1.0_10)", "2.356194490192344929E+0_10"},
      {"tanh(0.5_10)", "4.6211715726000975851E-1_10"},
      {"sinh(1.0_10)", "1.1752011936438014569E+0_10"},
      {"cosh(0.0_10)", "1.E+0_10"},
      {"tan(0.0_10)", "0.0_10"},
      {"log10(100.0_10)", "2.E+0_10"},
  };
  for (const fold_case &c : cases) EXPECT_EQ(folded(c.call), c.value) << c.call;
}

TEST_F(IntrinsicTest, NumericFolderMessages) {
  // A zero of either sign counts as zero for ATAN2 and for the S argument of NEAREST. The exponent
  // cases use kind 8 integers outside the default integer range, 2**40 = 1099511627776 above it
  // and -3000000000 below it, so large negative exponents are refused as well.
  static const fold_case cases[] = {
      {"acos(1.5)", "Argument of ACOS at (1) must be between -1 and 1"},
      {"acos(2.0_10)", "Argument of ACOS at (1) must be between -1 and 1"},
      {"asin(-1.0001)", "Argument of ASIN at (1) must be between -1 and 1"},
      {"atan2(0.0, 0.0)",
       "If first argument of ATAN2 (1) is zero, the second argument must not be zero"},
      {"atan2(-0.0d0, 0.0d0)",
       "If first argument of ATAN2 (1) is zero, the second argument must not be zero"},
      {"nearest(1.0, 0.0)", "S argument of NEAREST at (1) cannot be zero"},
      {"nearest(2.0, -0.0)", "S argument of NEAREST at (1) cannot be zero"},
      {"scale(1.0, 2_8**40)", "EXPONENT argument too large at (1)"},
      {"set_exponent(1.0, -3000000000_8)", "EXPONENT argument is too large at (1)"},
  };
  for (const fold_case &c : cases) {
    EXPECT_EQ(folded(c.call), "<error>") << c.call;
    EXPECT_EQ(pending(), c.value) << c.call;
  }
}

TEST_F(IntrinsicTest, NumericOverflowsAreReportedAtOnce) {
  // 2147483648.0 is one past the largest default integer, and -1000 is below the -128 of kind 1.
  // DIM overflows in its subtraction, 2147483647 + 1, and SIGN in negating the smallest integer,
  // although every argument is itself valid.
  for (const char *text : {"floor(1.0e10)", "ceiling(2147483648.0)", "floor(-1.0e3, 1)",
                           "dim(2147483647, -1)", "sign(-2147483647-1, 1)"}) {
    int warnings, errors;
    // Folding comes before the count is read, because loading the source resets it.
    EXPECT_EQ(folded(text), "<error>") << text;
    zor_get_errors(&warnings, &errors);
    EXPECT_EQ(errors, 1) << text;
    EXPECT_EQ(pending(), "") << text;
  }
}

// Folding (or failing to fold) and freeing the result leaves no number
// behind, on the complex paths through the working format too.
TEST_F(IntrinsicTest, NumericFoldingKeepsNoNumbers) {
  // Successes and failures are mixed, since a folder that gives up halfway must release its
  // working numbers too.
  for (const char *text :
       {"aint(2.7d0, 4)", "anint(-2.5)", "dnint(0.5d0)", "ceiling(1.0e10, 8)", "floor(1.0e10)",
        "dim(5.5, 2.0)", "dim(2, 5)", "dprod(0.1, 0.1)", "sign(2.5, -0.0)", "sign(-3, 2)",
        "aimag((1.0, 2.0))", "conjg((1.0d0, 2.0d0))", "exponent(3.0)", "fraction(3.0)",
        "spacing(0.0)", "rrspacing(3.0)", "scale(1.0, 2_8**40)", "set_exponent(3.0, 1)",
        "nearest(0.0, -1.0)", "nearest(1.0, 0.0)", "sqrt((-3.0, -4.0))", "sqrt((0.0, 0.0))",
        "sqrt((5.0d0, 1.0d0))", "exp((1d0, 1d0))", "cos((1.0_10, 2.0_10))", "sin((1.0, -1.0))",
        "atan2(-0.0, -1.0)", "atan2(0.0, 0.0)", "acos(-1.0_10)"}) {
    folded(text);  // the source is loaded before the count is taken
    pending();
    // Whatever the first run left is part of this count, so the test asks whether a second,
    // identical run adds to it.
    int before = big_active_count();
    folded(text);
    pending();
    // Equality catches both directions: a higher count means a number was kept, a lower one that
    // too many were released.
    EXPECT_EQ(big_active_count(), before) << text;
  }
}

// Arguments of a type the folder does not take are left alone.
TEST_F(IntrinsicTest, NumericFoldersLeaveOtherTypes) {
  for (const char *text : {"dim((1.0, 0.0), (2.0, 0.0))", "dim('a', 'b')", "sign(.true., .false.)",
                           "aint(1)", "exponent(1)", "nearest(1, 1)", "cos(1)", "exp(1)"}) {
    std::string v = folded(text);
    pending();
    // Either marker will do, whether the reference found no match or matched and stayed a call. A
    // folded value or <error> fails the test.
    EXPECT_TRUE(v == "<no>" || v == "<not constant>") << text << ": " << v;
  }
}
