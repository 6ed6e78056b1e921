// Big reals: the specified edge cases of every operation, the memory
// images, the warnings, and the cost of extreme inputs.  The differential
// tests against MPFR are in bigreal_mpfr_test.cc.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "arith/arith.h"
#include "reals_fixture.h"
#include "source/source.h"
#include "work_count.h"

namespace {


// Builds big reals from decimal text or raw bit patterns, applies one operation, and compares the
// result as decimal text or as a memory image. The decimal view shows what a user would read,
// while the image pins the exact bits, including the sign of zero. Operations, comparisons,
// packing and printing all release the numbers passed to them, so calls nest without cleanup, and
// a value needed again is passed through big_copy. The Reals fixture enforces this by counting
// live numbers after each test. The last test bounds the numbers created instead of measuring
// time.
zor_ff *ff(int kind) { return zor_get_ff(kind); }
bignum real(int kind, const char *text) { return bg_from_string(text, ff(kind)); }
std::string text(bignum x) { return bg_to_string(x); }

// The size is read before zor_pack_real because packing releases x. At most the low eight bytes
// are assembled, least significant first, so a kind 10 image would lose its sign and exponent
// bytes.
std::uint64_t image(bignum x) {
  unsigned char mem[16] = {};
  int bytes = x->ff->totalsize / 8;
  zor_pack_real(x, mem);
  std::uint64_t v = 0;
  for (int i = std::min(bytes, 8) - 1; i >= 0; i--) v = v << 8 | mem[i];
  return v;
}

// Bytes 8 to 15 stay zero, so for kind 10 the sign and exponent fields are zero and only zero or
// tiny values can be built: from_image(1, 10) is its smallest subnormal.
bignum from_image(std::uint64_t v, int kind) {
  unsigned char mem[16] = {};
  for (int i = 0; i < 8; i++) mem[i] = static_cast<unsigned char>(v >> (8 * i));
  return zor_unpack_real(mem, ff(kind));
}

// The text of a kind-4 or kind-8 operation on two decimal operands.
std::string op(bignum (*f)(bignum, bignum), int kind, const char *a, const char *b) {
  return text(f(real(kind, a), real(kind, b)));
}

std::string unary(bignum (*f)(bignum), int kind, const char *a) {
  return text(f(real(kind, a)));
}

// Exponents here belong to a fraction in [0.5, 1), so 1.0 has exponent 1. The decimal columns
// follow from the binary ones: kind 4 has precision 6 because 23 * log10(2) is 6.92, rounded down.
TEST_F(Reals, FormatTable) {
  struct {
    int kind, digits, min_exponent, max_exponent, range, precision;
  } rows[] = {{4, 24, -125, 128, 37, 6}, {8, 53, -1021, 1024, 307, 15},
              {10, 64, -16381, 16384, 4931, 18}};
  for (auto &r : rows) {
    zor_ff *f = ff(r.kind);
    EXPECT_EQ(f->digits, r.digits);
    EXPECT_EQ(f->min_exponent, r.min_exponent);
    EXPECT_EQ(f->max_exponent, r.max_exponent);
    EXPECT_EQ(f->range, r.range);
    EXPECT_EQ(f->precision, r.precision);
  }
  // The working format carries 70 digits, six more than kind 10, and its bias is 2^18 - 1, the
  // usual one for a 19-bit exponent.
  zor_ff *s = bg_super_ff();
  EXPECT_EQ(s->digits, 70);
  EXPECT_EQ(s->exp_len, 19);
  EXPECT_EQ(s->exp_bias, 262143);
  EXPECT_EQ(bg_pi->ff, s);
}

TEST_F(Reals, DecimalImages) {
  EXPECT_EQ(image(real(4, "0.1")), 0x3DCCCCCDu);
  EXPECT_EQ(image(real(8, "0.1")), 0x3FB999999999999Aull);
  // The smallest subnormal is 2^-1074, about 4.94e-324. This text lies just above half of it and
  // the next just below, so one last decimal digit decides between 1 and 0.
  EXPECT_EQ(image(real(8, "2.4703282292062328d-324")), 1u);  // smallest subnormal
  EXPECT_EQ(image(real(8, "2.4703282292062327d-324")), 0u);  // below half of it
  // The largest subnormal: rounding one unit too high would carry into the exponent field and give
  // the smallest normal number.
  EXPECT_EQ(image(real(8, "2.2250738585072011e-308")), 0x000FFFFFFFFFFFFFull);
  EXPECT_EQ(image(real(4, "1.17549421e-38")), 0x007FFFFFu);
  EXPECT_EQ(image(real(4, "-0.0")), 0x80000000u);
  EXPECT_EQ(image(real(8, "1.7976931348623157e308")), 0x7FEFFFFFFFFFFFFFull);
  EXPECT_EQ(image(real(4, "3.40282357e38")), 0x7F800000u);  // above the midpoint: Inf
}

TEST_F(Reals, QuietNanImages) {
  EXPECT_EQ(image(bg_get_exceptional(FF_NAN, 4, 1)), 0x7FC00000u);
  EXPECT_EQ(image(bg_get_exceptional(FF_NAN, 8, 1)), 0x7FF8000000000000ull);
  // Kind 10 stores its leading significand bit explicitly, so byte 7 is 0xC0: that bit plus the
  // quiet bit. All ten bytes are compared because image would leave out the last two.
  bignum n = bg_get_exceptional(FF_NAN, 10, 1);
  unsigned char mem[10];
  zor_pack_real(n, mem);
  unsigned char expected[10] = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F};
  EXPECT_EQ(std::memcmp(mem, expected, 10), 0);
  EXPECT_EQ(image(bg_divide(real(4, "0"), real(4, "0"))), 0x7FC00000u);
  EXPECT_EQ(image(bg_sqrt(real(8, "-2"))), 0x7FF8000000000000ull);
}

TEST_F(Reals, ImagesRoundTrip) {
  std::uint64_t images[] = {0, 1, 0x7FFFFF, 0x800000, 0x3F800000, 0x7F7FFFFF, 0x7F800000,
                            0xFF800000, 0x7FC00001, 0x80000001};
  // The list covers both ends of the subnormal and normal ranges, both infinities and a NaN with
  // an extra low bit, which must come back as it was rather than as the default NaN.
  for (std::uint64_t v : images) EXPECT_EQ(image(from_image(v, 4)), v);
  bignum x = from_image(0x3F800000, 4);
  EXPECT_EQ(text(x), "1.E+0");
}

TEST_F(Reals, DivisionKeepsTheRemainderAsStickyBit) {
  // In units of the last place the exact quotient is 10441648.5 plus about 3e-8. Cut off, it looks
  // like a tie and would go to the even 10441648; the nonzero remainder must push it up to
  // 10441649.
  bignum q = bg_divide(from_image(1066172966, 4), from_image(1071760223, 4));
  EXPECT_EQ(image(q), 1059017649u);
}

TEST_F(Reals, Output) {
  EXPECT_EQ(unary(bg_abs, 8, "1.0"), "1.E+0");
  EXPECT_EQ(unary(bg_abs, 8, "123.456"), "1.23456E+2");
  EXPECT_EQ(unary(bg_negate, 8, "2.5"), "-2.5E+0");
  EXPECT_EQ(unary(bg_abs, 8, "0.1"), "1.E-1");
  EXPECT_EQ(text(bg_huge(ff(8))), "1.7976931348623157E+308");
  // The text has just enough digits to identify the value within its kind: 2^-1074 is about
  // 4.94e-324, but no other kind 8 number is nearer to 5e-324.
  EXPECT_EQ(text(from_image(1, 8)), "5.E-324");
  EXPECT_EQ(text(from_image(1, 4)), "1.E-45");
  EXPECT_EQ(text(bg_huge(ff(4))), "3.4028235E+38");
  EXPECT_EQ(unary(bg_abs, 4, "0.0"), "0.0");
  EXPECT_EQ(unary(bg_negate, 4, "0.0"), "-0.0");
  EXPECT_EQ(text(bg_get_exceptional(FF_INFINITY, 4, -1)), "-Inf");
  EXPECT_EQ(text(bg_get_exceptional(FF_NAN, 10, 1)), "NaN");
  // Two results stay valid side by side, and long texts are whole.
  std::string a = text(real(8, "1.5")), b = text(real(8, "2.5"));
  EXPECT_EQ(a, "1.5E+0");
  EXPECT_EQ(b, "2.5E+0");
  EXPECT_EQ(text(from_image(1, 10)), "4.E-4951");
}

TEST_F(Reals, SignedZerosAndInfinities) {
  EXPECT_EQ(op(bg_add, 4, "-0.0", "-0.0"), "-0.0");
  EXPECT_EQ(op(bg_subtract, 4, "0.0", "0.0"), "0.0");
  // Subtracting +0.0 equals adding -0.0, so the sign survives here, while the exact cancellation
  // in the next line gives +0.0.
  EXPECT_EQ(op(bg_subtract, 4, "-0.0", "0.0"), "-0.0");
  EXPECT_EQ(op(bg_add, 4, "1.5", "-1.5"), "0.0");
  bignum inf = bg_get_exceptional(FF_INFINITY, 4, 1), minf = bg_get_exceptional(FF_INFINITY, 4, -1);
  EXPECT_EQ(text(bg_add(big_copy(inf), big_copy(minf))), "NaN");
  EXPECT_EQ(text(bg_subtract(big_copy(inf), big_copy(minf))), "Inf");
  EXPECT_EQ(text(bg_multiply(big_copy(inf), real(4, "0"))), "NaN");
  EXPECT_EQ(text(bg_divide(real(4, "1"), big_copy(minf))), "-0.0");
  for (auto f : {bg_compare_eq, bg_compare_ne, bg_compare_lt, bg_compare_le, bg_compare_gt,
                 bg_compare_ge}) {
    // The comparison releases both operands, so each round needs a fresh NaN. Every relation is
    // false for a NaN, including bg_compare_ne, unlike != in C.
    bignum nan = bg_get_exceptional(FF_NAN, 4, 1);
    EXPECT_EQ(f(big_copy(nan), nan), 0);
  }
  EXPECT_EQ(bg_compare(real(4, "0.0"), real(4, "-0.0")), 0);
  EXPECT_EQ(bg_compare(big_copy(minf), real(4, "-1e38")), -1);
  EXPECT_EQ(bg_compare_int(real(8, "2147483647.5"), INT_MAX), 1);
  // 16777217 is 2^24 + 1, which kind 4 cannot hold. Converting the integer to the real's kind
  // first would round it to 16777216 and report equality.
  EXPECT_EQ(bg_compare_int(real(4, "16777216"), 16777217), -1);
  big_free(inf);
  big_free(minf);
}

TEST_F(Reals, IntegralParts) {
  EXPECT_EQ(unary(bg_trunc, 4, "0.7"), "0.0");
  EXPECT_EQ(unary(bg_trunc, 4, "-0.7"), "-0.0");
  EXPECT_EQ(unary(bg_round, 4, "2.5"), "3.E+0");
  EXPECT_EQ(unary(bg_round, 4, "-2.5"), "-3.E+0");
  EXPECT_EQ(unary(bg_round, 4, "0.5"), "1.E+0");
  // This is 0.5 - 2^-25, the kind 4 number just below one half. Adding 0.5 in kind 4 and
  // truncating would fail, since the sum is a tie that rounds to 1.0.
  EXPECT_EQ(unary(bg_round, 4, "0.49999997"), "0.0");
  EXPECT_EQ(unary(bg_floor, 4, "-0.5"), "-1.E+0");
  EXPECT_EQ(unary(bg_ceiling, 4, "0.25"), "1.E+0");
  EXPECT_EQ(unary(bg_ceiling, 4, "-0.25"), "-0.0");
  EXPECT_EQ(unary(bg_floor, 8, "1e300"), "1.E+300");
  // Conversion to an integer rounds to nearest with halves away from zero; it does not truncate.
  EXPECT_EQ(bi_to_string(bg_to_bi(real(8, "-2.5"))), "-3");
  EXPECT_EQ(bi_to_string(bg_to_bi(real(8, "1e20"))), "100000000000000000000");
  EXPECT_EQ(bg_to_int(real(4, "-7.49")), -7);
}

TEST_F(Reals, ModelFunctions) {
  EXPECT_EQ(unary(bg_fraction, 4, "3.0"), "7.5E-1");
  EXPECT_EQ(text(bg_set_exponent(real(4, "3.0"), 1)), "1.5E+0");
  EXPECT_EQ(bg_exponent(real(4, "1.0")), 1);
  EXPECT_EQ(bg_exponent(real(4, "0.0")), 0);
  // The exponent is that of the value, not of the stored field: 2^-149 is 0.5 * 2^-148.
  EXPECT_EQ(bg_exponent(from_image(1, 4)), -148);
  EXPECT_EQ(image(bg_nearest(real(4, "0.0"), -1)), 0x80000001u);
  EXPECT_EQ(image(bg_nearest(real(4, "-0.0"), 1)), 0x00000001u);
  EXPECT_EQ(image(bg_nearest(real(4, "1.0"), -1)), 0x3F7FFFFFu);
  EXPECT_EQ(image(bg_nearest(from_image(0x007FFFFF, 4), 1)), 0x00800000u);
  EXPECT_EQ(image(bg_nearest(from_image(0x00800000, 4), -1)), 0x007FFFFFu);
  EXPECT_EQ(image(bg_nearest(bg_huge(ff(4)), 1)), 0x7F800000u);
  EXPECT_EQ(image(bg_spacing(real(4, "1.0"))), 0x34000000u);
  // Below the normal range the spacing is not the true gap of 2^-149 but is held at the smallest
  // normal number.
  EXPECT_EQ(image(bg_spacing(from_image(5, 4))), 0x00800000u);
  // The result is the absolute fraction times 2^24: 0.75 * 16777216 = 12582912.
  EXPECT_EQ(unary(bg_rrspacing, 4, "-3.0"), "1.2582912E+7");
  EXPECT_EQ(image(bg_epsilon(ff(8))), 0x3CB0000000000000ull);
  EXPECT_EQ(image(bg_tiny(ff(4))), 0x00800000u);
  EXPECT_EQ(bi_to_string(bi_huge(4)), "2147483647");
  // Scaling by the extreme machine integers neither wraps nor hangs.
  EXPECT_EQ(text(bg_scale(real(4, "1.0"), INT_MAX)), "Inf");
  EXPECT_EQ(text(bg_scale(real(4, "1.0"), INT_MIN)), "0.0");
  EXPECT_EQ(text(bg_set_exponent(real(10, "1.0"), INT_MAX)), "Inf");
  EXPECT_EQ(text(bg_scale(real(4, "1.0"), -149)), "1.E-45");
  // 1.5 * 2^-150 is 0.75 of the smallest subnormal, so a single rounding gives one unit.
  EXPECT_EQ(text(bg_scale(real(4, "1.5"), -150)), "1.E-45");
  // Kind 4 subnormals convert exactly to kind 8 and back.
  bignum s = bg_convert(from_image(0x00000003, 4), ff(8));
  EXPECT_EQ(image(bg_convert(s, ff(4))), 3u);
}

TEST_F(Reals, ExactRemainders) {
  EXPECT_EQ(op(bg_mod, 4, "5.5", "2.0"), "1.5E+0");
  EXPECT_EQ(op(bg_mod, 4, "-5.5", "2.0"), "-1.5E+0");
  // bg_mod takes the sign of the dividend, bg_modulo that of the divisor: the remainder -1.5 has
  // the wrong sign here, so 2.0 is added to give 0.5.
  EXPECT_EQ(op(bg_modulo, 4, "-5.5", "2.0"), "5.E-1");
  EXPECT_EQ(op(bg_modulo, 4, "5.5", "-2.0"), "-5.E-1");
  EXPECT_EQ(op(bg_mod, 8, "1e300", "7.0"), "1.E+0");
  // The quotient is near 1e301, far beyond 53 digits, so a - trunc(a / b) * b in working precision
  // would be meaningless; the remainder has to be exact.
  EXPECT_EQ(op(bg_mod, 8, "1e300", "0.1"), "1.1215964963492975E-4");
  EXPECT_EQ(op(bg_mod, 8, "0.1", "1e300"), "1.E-1");
  EXPECT_EQ(op(bg_mod, 4, "1.0", "0.0"), "NaN");
}

TEST_F(Reals, Powers) {
  EXPECT_EQ(text(bg_pow_int(real(4, "2.0"), 10)), "1.024E+3");
  EXPECT_EQ(text(bg_pow_int(real(4, "2.0"), -2)), "2.5E-1");
  // The magnitude of INT_MIN does not fit in an int, so the exponent cannot simply be negated.
  EXPECT_EQ(text(bg_pow_int(real(4, "2.0"), INT_MIN)), "0.0");
  EXPECT_EQ(text(bg_pow(real(4, "0.0"), int_to_bi(-1))), "Inf");
  EXPECT_EQ(text(bg_pow(real(4, "3.0"), int_to_bi(3))), "2.7E+1");
  EXPECT_EQ(op(bg_power, 4, "2.0", "0.5"), "1.4142135E+0");
  EXPECT_EQ(op(bg_power, 4, "-2.0", "3.0"), "-8.E+0");
  EXPECT_EQ(op(bg_power, 4, "-2.0", "0.5"), "NaN");
  EXPECT_EQ(op(bg_power, 4, "0.0", "0.0"), "1.E+0");
  EXPECT_EQ(op(bg_power, 4, "0.0", "2.0"), "0.0");
  EXPECT_EQ(op(bg_power, 8, "9.0", "0.5"), "3.E+0");
  // Kind 8 numbers this large are all even integers, so a negative base is allowed and the result
  // is positive.
  EXPECT_EQ(op(bg_power, 8, "-1.0", "1e300"), "1.E+0");
  EXPECT_EQ(op(bg_power, 8, "2.0", "-1074"), "5.E-324");
  EXPECT_EQ(op(bg_power, 10, "10.0", "4000.5"), "3.162277660168379332E+4000");
}

TEST_F(Reals, SquareRoots) {
  EXPECT_EQ(image(bg_sqrt(real(8, "2.0"))), 0x3FF6A09E667F3BCDull);
  EXPECT_EQ(image(bg_sqrt(real(4, "3.0"))), 0x3FDDB3D7u);
  EXPECT_EQ(unary(bg_sqrt, 4, "-0.0"), "-0.0");
  EXPECT_EQ(unary(bg_sqrt, 4, "-1.0"), "NaN");
  EXPECT_EQ(text(bg_sqrt(from_image(1, 8))), "2.2227587494850775E-162");
  EXPECT_EQ(op(bg_hypot, 4, "3.0", "4.0"), "5.E+0");
  // The square of 1e30 is 1e60, above the kind 4 limit of about 3.4e38, yet the result is
  // representable and must not become Inf.
  EXPECT_EQ(op(bg_hypot, 4, "1e30", "1e-30"), "1.E+30");
}

TEST_F(Reals, ElementaryFunctions) {
  EXPECT_EQ(unary(bg_hyperbolic_tangent, 4, "100.0"), "1.E+0");
  EXPECT_EQ(unary(bg_hyperbolic_tangent, 4, "-1e30"), "-1.E+0");
  EXPECT_EQ(unary(bg_exponential, 4, "100.0"), "Inf");
  EXPECT_EQ(unary(bg_exponential, 4, "-200.0"), "0.0");
  EXPECT_EQ(unary(bg_exponential, 10, "7000.0"), "1.1517900508068782914E+3040");
  EXPECT_EQ(unary(bg_exponential, 8, "1.0"), "2.718281828459045E+0");
  EXPECT_EQ(unary(bg_ln, 8, "1.0"), "0.0");
  EXPECT_EQ(unary(bg_log, 8, "1000.0"), "3.E+0");
  EXPECT_EQ(unary(bg_ln, 4, "0.0"), "NaN");
  // 1e22 is about 2^73, so reducing it with the 70-digit bg_pi would leave no correct digits; the
  // reduction needs a longer pi.
  EXPECT_EQ(unary(bg_sine, 8, "1e22"), "-8.522008497671888E-1");
  EXPECT_EQ(unary(bg_cosine, 4, "0.0"), "1.E+0");
  EXPECT_EQ(unary(bg_arctangent, 8, "1.0"), "7.853981633974483E-1");
  EXPECT_EQ(text(bg_arctangent(bg_get_exceptional(FF_INFINITY, 4, -1))), "-1.5707964E+0");
  EXPECT_EQ(unary(bg_arccosine, 8, "-1.0"), "3.141592653589793E+0");
  EXPECT_EQ(unary(bg_arcsine, 4, "2.0"), "NaN");
  EXPECT_EQ(op(bg_arctangent2, 8, "1.0", "-1.0"), "2.356194490192345E+0");
  EXPECT_EQ(op(bg_arctangent2, 8, "-0.0", "1.0"), "-0.0");
  EXPECT_EQ(unary(bg_hyperbolic_cosine, 8, "0.0"), "1.E+0");
  // For so small an argument both exponentials round to 1, and their plain difference would be 0
  // instead of x.
  EXPECT_EQ(unary(bg_hyperbolic_sine, 8, "1e-300"), "1.E-300");
  EXPECT_EQ(text(big_copy(bg_pi)), "3.141592653589793238462E+0");
}

TEST_F(Reals, Warnings) {
  zor_locus where{};
  int warnings0, errors0;
  zor_get_errors(&warnings0, &errors0);
  auto count = [&]() {
    int w, e;
    zor_get_errors(&w, &e);
    return w - warnings0;
  };
  // The locus works once: the warning clears it, as checked below, so it is set again before each
  // operation that should warn.
  zor_arithmetic_locus = &where;
  EXPECT_EQ(text(bg_multiply(bg_huge(ff(8)), real(8, "2"))), "Inf");
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(zor_arithmetic_locus, nullptr);
  EXPECT_EQ(text(bg_multiply(bg_huge(ff(8)), real(8, "2"))), "Inf");  // no locus: silent
  EXPECT_EQ(count(), 1);
  zor_arithmetic_locus = &where;
  EXPECT_EQ(op(bg_divide, 4, "1.0", "0.0"), "Inf");
  EXPECT_EQ(count(), 2);
  zor_arithmetic_locus = &where;
  EXPECT_EQ(op(bg_divide, 4, "0.0", "0.0"), "NaN");
  EXPECT_EQ(count(), 3);
  zor_arithmetic_locus = &where;
  EXPECT_EQ(unary(bg_exponential, 4, "100.0"), "Inf");
  EXPECT_EQ(count(), 4);
  zor_arithmetic_locus = &where;
  EXPECT_EQ(text(real(8, "1.0e1000000")), "Inf");
  EXPECT_EQ(count(), 5);
  zor_arithmetic_locus = &where;
  EXPECT_EQ(unary(bg_exponential, 4, "-200.0"), "0.0");  // underflow is silent
  EXPECT_EQ(count(), 5);
  // The locus points at a local variable, so it must not outlive this test.
  zor_arithmetic_locus = nullptr;
}

// No input to an operation makes it loop, whatever its exponent or length:
// each step makes a bounded count of numbers.
TEST_F(Reals, ExtremeInputsStayBounded) {
  int mark = next_number_serial();
  auto lap = [&](const char *what, long bound) {
    int now = next_number_serial();
    // The probe itself uses one serial, hence the - 1. With mark 101, three numbers take 101 to
    // 103, the probe takes 104 and returns 105, and 105 - 101 - 1 = 3.
    long made = static_cast<long>(now) - mark - 1;
    EXPECT_LE(made, bound) << what;
    mark = now;
  };
  EXPECT_EQ(text(real(8, "1.0e1000000")), "Inf");
  lap("1e1000000", 100);
  EXPECT_EQ(text(real(8, "1.0e-99999999999999999999")), "0.0");
  EXPECT_EQ(text(real(10, "-1.0e+99999999999999999999")), "-Inf");
  lap("huge exponent texts", 100);
  // The two extremes cancel: 10^-200001 * 10^200000 is 0.1, so neither the zeros nor the exponent
  // may be judged alone as underflow or overflow.
  std::string digits = "0." + std::string(200000, '0') + "1e200000";
  EXPECT_EQ(text(real(8, digits.c_str())), "1.E-1");
  std::string many(300000, '7');
  EXPECT_EQ(text(real(10, ("0." + many).c_str())), "7.7777777777777777775E-1");
  lap("long digit strings", 2000);
  EXPECT_EQ(text(real(10, "4e-4951")), "4.E-4951");
  // The smallest kind 10 subnormal is about 3.6e-4951. This text is below half of it and gives
  // zero, while 4e-4951 above rounds to one unit.
  EXPECT_EQ(text(real(10, "1e-4951")), "0.0");
  EXPECT_EQ(text(real(10, "1.18973149535723176502e4932")), "1.189731495357231765E+4932");
  lap("kind 10 extremes", 2000);
  bignum big = bg_huge(ff(10)), tiny = from_image(1, 10);
  EXPECT_EQ(text(bg_add(big_copy(big), big_copy(tiny))), text(big_copy(big)));
  // Every finite kind 10 number is a whole multiple of the smallest subnormal, so the remainder is
  // exactly zero, though the exponents lie over 32000 apart.
  EXPECT_EQ(text(bg_mod(big_copy(big), big_copy(tiny))), "0.0");
  lap("kind 10 add and mod across the range", 2000);
  // Only the amount of work is checked here; text is called to release each result.
  for (auto f : {bg_sine, bg_cosine, bg_tangent}) text(f(big_copy(big)));
  lap("kind 10 trigonometry of huge", 100000);
  for (auto f : {bg_exponential, bg_hyperbolic_sine, bg_hyperbolic_cosine, bg_hyperbolic_tangent,
                 bg_ln, bg_log, bg_arctangent})
    text(f(big_copy(big)));
  text(bg_power(big_copy(big), big_copy(tiny)));
  text(bg_power(big_copy(tiny), big_copy(big)));
  text(bg_pow(big_copy(big), int64_to_bi(INT64_MAX)));
  lap("kind 10 functions of extremes", 10000);
  EXPECT_EQ(text(bg_scale(big_copy(tiny), INT_MAX)), "Inf");
  // The largest kind 10 number lies just below 2^16384, so its integer has exactly 16384 bits.
  EXPECT_EQ(bi_bits(bg_to_bi(big_copy(big))), 16384);
  lap("kind 10 conversions", 100);
  // Only copies were handed to the operations, so the two originals are still owned here.
  big_free(big);
  big_free(tiny);
}

}  // namespace
