// Big integers checked against GMP: every operation on random operands of
// 1 to 10^4 bits (both sides of the Karatsuba threshold), text in every
// base, the images and bit operations of every integer kind, the
// reference-counting rules and their internal errors, and the cost of
// extreme sizes.  The numbers run at check level 3, and every test ends
// with no un-freed number.

#include <gmp.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "arith/arith.h"
#include "work_count.h"

namespace {

// An mpz_t with a lifetime.
struct Z {
  mpz_t v;
  Z() { mpz_init(v); }
  explicit Z(const std::string &text, int base = 10) { mpz_init_set_str(v, text.c_str(), base); }
  Z(const Z &o) { mpz_init_set(v, o.v); }
  Z &operator=(const Z &o) {
    mpz_set(v, o.v);
    return *this;
  }
  ~Z() { mpz_clear(v); }
  std::string str(int base = 10) const {
    // mpz_sizeinbase leaves out the sign and the terminating zero, hence the 2 more characters. It
    // can also be one too large, so the string is then cut at its real end.
    std::string s(mpz_sizeinbase(v, base) + 2, '\0');
    mpz_get_str(s.data(), base, v);
    s.resize(std::strlen(s.c_str()));
    return s;
  }
};

// A new bignum holding z (through hexadecimal text).
bignum to_bi(const Z &z) { return bi_from_string(z.str(16).c_str(), 16); }

// The value of x as GMP sees it (through hexadecimal text); consumes x.
Z to_z(bignum x) { return Z(bi_to_string_base(x, 16), 16); }

// True when x holds z, in canonical form; consumes x.
::testing::AssertionResult same(bignum x, const Z &z) {
  // The form is checked before to_z uses up x. Digits have 15 bits, lowest first, so 32768 is
  // stored as 0, 1. The top digit may be zero only when it is the sole digit, and zero has sign
  // +1. Without this test a result with the right value but a leading zero digit would pass.
  int n = x->num_comps;
  bool canonical = n >= 1 && (n == 1 || x->comps[n - 1] != 0) && (x->sign == 1 || x->sign == -1);
  for (int i = 0; i < n; i++) canonical = canonical && x->comps[i] >= 0 && x->comps[i] < 32768;
  if (n == 1 && x->comps[0] == 0) canonical = canonical && x->sign == 1;
  Z got = to_z(x);
  if (!canonical) return ::testing::AssertionFailure() << "not canonical: " << got.str();
  if (mpz_cmp(got.v, z.v) != 0)
    return ::testing::AssertionFailure() << "got " << got.str() << ", expected " << z.str();
  return ::testing::AssertionSuccess();
}

class Numbers : public ::testing::Test {
 protected:
  gmp_randstate_t state;
  std::mt19937_64 rng{12345};
  int baseline = 0;

  void SetUp() override {
    big_initialize();
    zor_kinds_init();
    big_set_check_level(3);
    // Taken after both initialisations, so the numbers they keep are not counted as leaks of the
    // test.
    baseline = big_active_count();
    gmp_randinit_mt(state);
    gmp_randseed_ui(state, 2718281828u);
  }
  void TearDown() override {
    // Must come before the shutdown calls below, which release the numbers that the baseline
    // includes. The shutdown then runs in the reverse order of SetUp.
    EXPECT_EQ(big_active_count(), baseline) << "un-freed numbers";
    gmp_randclear(state);
    zor_kinds_done();
    big_terminate();
  }

  // A random signed number of up to `bits` bits, alternating uniform bits
  // with long runs of zeros and ones (which stress carries and quotient
  // digit corrections).
  Z random(int bits) {
    Z z;
    // Even for large sizes the width is drawn from 1 to bits, so short operands and zero come up
    // as well.
    int n = 1 + static_cast<int>(rng() % bits);
    if (rng() % 2)
      mpz_urandomb(z.v, state, n);
    else
      mpz_rrandomb(z.v, state, n);
    if (rng() % 2) mpz_neg(z.v, z.v);
    return z;
  }

  Z random_nonzero(int bits) {
    Z z;
    do z = random(bits);
    while (mpz_sgn(z.v) == 0);
    return z;
  }

  int random_int() {
    // Four groups: magnitudes up to 65536, where one and two 15-bit digits meet; the three lowest
    // ints; the three highest; and any 32-bit pattern. INT_MIN matters because its magnitude does
    // not fit an int.
    switch (rng() % 4) {
      case 0: return static_cast<int>(rng() % 65537) * (rng() % 2 ? 1 : -1);
      case 1: return INT_MIN + static_cast<int>(rng() % 3);
      case 2: return INT_MAX - static_cast<int>(rng() % 3);
      default: return static_cast<int>(static_cast<std::uint32_t>(rng()));
    }
  }
};

// Operand sizes: small, around the Karatsuba threshold of 11 digits (165
// bits), and up to 10^4 bits.
constexpr int sizes[] = {16, 64, 150, 170, 400, 2000, 10000};

TEST_F(Numbers, BinaryOperationsMatchGmp) {
  for (int bits : sizes) {
    for (int iter = 0; iter < 60; iter++) {
      // In one case of three b has at most 1 + bits/7 bits, which makes the operands of very
      // different lengths.
      Z a = random(bits), b = random(rng() % 3 ? bits : 1 + bits / 7), r;
      mpz_add(r.v, a.v, b.v);
      // The operations use up their arguments, so new numbers are made for each call. That is also
      // why the leak check in TearDown can demand an exact count.
      EXPECT_TRUE(same(bi_add(to_bi(a), to_bi(b)), r));
      mpz_sub(r.v, a.v, b.v);
      EXPECT_TRUE(same(bi_subtract(to_bi(a), to_bi(b)), r));
      mpz_mul(r.v, a.v, b.v);
      EXPECT_TRUE(same(bi_multiply(to_bi(a), to_bi(b)), r)) << bits;
      mpz_mul(r.v, a.v, a.v);
      EXPECT_TRUE(same(bi_square(to_bi(a)), r));

      int c = mpz_cmp(a.v, b.v);
      // mpz_cmp promises just the sign of its result, while bi_compare is held to exactly -1, 0 or
      // 1.
      EXPECT_EQ(bi_compare(to_bi(a), to_bi(b)), (c > 0) - (c < 0));

      // Zero divisors are left out because they end the program with an internal error; the death
      // tests cover them.
      if (mpz_sgn(b.v) == 0) continue;
      Z q, m;
      mpz_tdiv_qr(q.v, r.v, a.v, b.v);
      EXPECT_TRUE(same(bi_divide(to_bi(a), to_bi(b)), q)) << a.str() << " / " << b.str();
      EXPECT_TRUE(same(bi_rem(to_bi(a), to_bi(b)), r));
      bignum bq, br;
      // Both outputs belong to the caller, and same() uses them up below.
      bi_divmod(to_bi(a), to_bi(b), &bq, &br);
      EXPECT_TRUE(same(bq, q));
      EXPECT_TRUE(same(br, r));
      // bi_mod demands a positive modulus and gives a result from 0 to m - 1, unlike bi_rem, whose
      // result has the sign of the dividend.
      mpz_abs(m.v, b.v);
      mpz_mod(r.v, a.v, m.v);
      EXPECT_TRUE(same(bi_mod(to_bi(a), to_bi(m)), r));
    }
  }
}

// Quotients whose estimated digits need the corrections: divisors of all
// ones and powers of the radix, dividends just below their multiples.
TEST_F(Numbers, DivisionHardCases) {
  // Sizes 30, 45, 60 and 300 are multiples of the 15-bit digit: 2**30 is a lone 1 above two zero
  // digits, and 2**30 - 1 is two digits of 32767.
  for (int dbits : {16, 30, 31, 45, 60, 151, 300}) {
    for (int extra : {0, 1, 14, 15, 16, 200}) {
      Z d, n, q, r, one("1");
      mpz_ui_pow_ui(d.v, 2, dbits);
      Z dm1 = d;
      mpz_sub_ui(dm1.v, dm1.v, 1);
      for (const Z &div : {d, dm1}) {
        // The dividend div*2**extra - 1 has quotient 2**extra - 1 and remainder div - 1, the
        // largest possible. For div = 65535 and extra = 1, 131069 gives 1 and 65534. An estimated
        // digit that is one too high is most likely here.
        mpz_mul_2exp(n.v, div.v, extra);
        mpz_sub_ui(n.v, n.v, 1);
        mpz_tdiv_qr(q.v, r.v, n.v, div.v);
        EXPECT_TRUE(same(bi_divide(to_bi(n), to_bi(div)), q));
        EXPECT_TRUE(same(bi_rem(to_bi(n), to_bi(div)), r));
        // div*div - 1 has both quotient and remainder div - 1, so a long quotient is tested
        // together with the largest remainder.
        mpz_mul(n.v, div.v, div.v);
        mpz_sub_ui(n.v, n.v, 1);
        mpz_tdiv_qr(q.v, r.v, n.v, div.v);
        EXPECT_TRUE(same(bi_divide(to_bi(n), to_bi(div)), q));
        EXPECT_TRUE(same(bi_rem(to_bi(n), to_bi(div)), r));
      }
    }
  }
}

TEST_F(Numbers, UnaryAndShiftOperationsMatchGmp) {
  for (int bits : sizes) {
    for (int iter = 0; iter < 40; iter++) {
      Z a = random(bits), r;
      mpz_neg(r.v, a.v);
      EXPECT_TRUE(same(bi_negate(to_bi(a)), r));
      mpz_abs(r.v, a.v);
      EXPECT_TRUE(same(bi_abs(to_bi(a)), r));
      mpz_mul_2exp(r.v, a.v, 1);
      EXPECT_TRUE(same(bi_double(to_bi(a)), r));
      mpz_abs(r.v, a.v);
      mpz_fdiv_q_2exp(r.v, r.v, 1);
      // Halving is tested on magnitudes, where rounding down and rounding toward zero agree.
      EXPECT_TRUE(same(bi_half(bi_abs(to_bi(a))), r));

      int n = static_cast<int>(rng() % 200);
      mpz_mul_2exp(r.v, a.v, n);
      EXPECT_TRUE(same(bi_shift_magnitude(to_bi(a), n), r));
      // A negative count shifts the magnitude right, which rounds toward zero: -5 shifted by -1 is
      // -2, where an arithmetic shift would give -3.
      mpz_tdiv_q_2exp(r.v, a.v, n);
      EXPECT_TRUE(same(bi_shift_magnitude(to_bi(a), -n), r));

      EXPECT_EQ(bi_is_zero(to_bi(a)), mpz_sgn(a.v) == 0);
      EXPECT_EQ(bi_is_one(to_bi(a)), mpz_cmp_ui(a.v, 1) == 0);
      EXPECT_EQ(bi_is_negative(to_bi(a)), mpz_sgn(a.v) < 0);
      EXPECT_EQ(bi_is_odd(to_bi(a)), mpz_odd_p(a.v) != 0);
      // mpz_sizeinbase returns 1 for zero while bi_bits returns 0, so zero is handled apart.
      EXPECT_EQ(bi_bits(to_bi(a)), mpz_sgn(a.v) ? static_cast<int>(mpz_sizeinbase(a.v, 2)) : 0);
    }
  }
  // The count INT_MIN cannot be negated in an int; the result must still be zero.
  EXPECT_TRUE(same(bi_shift_magnitude(int_to_bi(5), INT_MIN), Z("0")));
}

TEST_F(Numbers, MachineIntegerOperationsMatchGmp) {
  for (int bits : sizes) {
    for (int iter = 0; iter < 40; iter++) {
      Z a = random(bits), r, iz;
      int i = random_int();
      mpz_set_si(iz.v, i);
      mpz_add(r.v, a.v, iz.v);
      EXPECT_TRUE(same(bi_int_add(to_bi(a), i), r));
      mpz_sub(r.v, a.v, iz.v);
      EXPECT_TRUE(same(bi_int_subtract(to_bi(a), i), r));
      mpz_mul(r.v, a.v, iz.v);
      EXPECT_TRUE(same(bi_int_multiply(to_bi(a), i), r)) << i;
      if (i == 0) continue;
      // iz is the divisor going in and the quotient coming out, which GMP allows. From here on the
      // divisor is available just as i.
      mpz_tdiv_qr(iz.v, r.v, a.v, iz.v);
      EXPECT_TRUE(same(bi_int_divide(to_bi(a), i), iz)) << i;
      // The remainder has the sign of a and is smaller than i in magnitude, so it fits the machine
      // integer that is compared.
      EXPECT_EQ(bi_int_rem(to_bi(a), i), mpz_get_si(r.v)) << i;
      if (i > 0) {
        mpz_fdiv_r_ui(r.v, a.v, static_cast<unsigned long>(i));
        EXPECT_EQ(bi_int_mod(to_bi(a), i), mpz_get_si(r.v));
      }
    }
  }
}

TEST_F(Numbers, Powers) {
  for (int iter = 0; iter < 40; iter++) {
    Z a = random(iter < 20 ? 40 : 300), r;
    // Exponents run from 0 to 69, so the power zero is drawn too.
    unsigned long e = rng() % 70;
    mpz_pow_ui(r.v, a.v, e);
    EXPECT_TRUE(same(bi_power(to_bi(a), static_cast<int>(e)), r));
  }
  EXPECT_TRUE(same(bi_power(int_to_bi(0), 0), Z("1")));
  EXPECT_TRUE(same(bi_power(int_to_bi(0), 5), Z("0")));
  EXPECT_TRUE(same(bi_power(int_to_bi(-1), 7), Z("-1")));
  // The values 14 to 16 and 29 to 31 lie on both sides of a digit boundary: 2**14 fits the first
  // digit, and 2**15 is a 1 in the second.
  for (int n : {0, 1, 14, 15, 16, 29, 30, 31, 64, 1000}) {
    Z r;
    mpz_ui_pow_ui(r.v, 2, n);
    EXPECT_TRUE(same(bi_2n(n), r)) << n;
  }
}

TEST_F(Numbers, MachineIntegerConversions) {
  // 32767 is the largest one-digit value and 32768 the first that needs two digits. INT_MIN must
  // go both ways although its magnitude is no int.
  for (int i : {0, 1, -1, 32767, 32768, -32768, 1 << 30, INT_MAX, INT_MIN, INT_MIN + 1}) {
    Z z;
    mpz_set_si(z.v, i);
    EXPECT_TRUE(same(int_to_bi(i), z)) << i;
    EXPECT_EQ(bi_to_int(int_to_bi(i)), i);
  }
  for (std::int64_t i : {INT64_MIN, INT64_MIN + 1, INT64_MAX, std::int64_t{1} << 45, -(std::int64_t{1} << 60)}) {
    Z z(std::to_string(i));
    EXPECT_TRUE(same(int64_to_bi(i), z)) << i;
    EXPECT_EQ(bi_to_int64(int64_to_bi(i)), i);
  }
  // The two limits are shared values and the comparison uses up its arguments, so it is given a
  // copy.
  EXPECT_EQ(bi_compare(big_copy(bi_minint), int64_to_bi(INT_MIN)), 0);
  EXPECT_EQ(bi_compare(big_copy(bi_maxint), int64_to_bi(INT_MAX)), 0);
  EXPECT_EQ(bi_to_int(big_copy(bi_minint)), INT_MIN);
}

TEST_F(Numbers, TextInEveryBase) {
  for (int base : {2, 8, 10, 16}) {
    for (int bits : sizes) {
      for (int iter = 0; iter < 20; iter++) {
        Z a = random(bits);
        std::string text = a.str(base);
        if (base == 16 && iter % 2)
          for (char &c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The added z is no digit in any of these bases, so this also checks that reading stops at
        // the first foreign character.
        EXPECT_TRUE(same(bi_from_string((text + "z").c_str(), base), a)) << text;
        // Compared with fresh text from GMP and not with the variable above, which may be in upper
        // case; the writer gives lower case.
        EXPECT_EQ(bi_to_string_base(to_bi(a), base), a.str(base));
      }
    }
  }
}

// Long decimal texts go through the divide-and-conquer reader and the
// 10^9-group writer.
TEST_F(Numbers, LongDecimalText) {
  for (int digits : {899, 900, 901, 1801, 5000, 30000}) {
    std::string text(digits, '0');
    for (char &c : text) c = static_cast<char>('0' + rng() % 10);
    // A leading zero would be lost in the round trip and the comparison of texts would fail.
    text[0] = '7';
    Z z(text);
    EXPECT_TRUE(same(bi_from_string(text.c_str(), 10), z)) << digits;
    EXPECT_EQ(bi_to_string(to_bi(z)), text);
    Z p;
    mpz_ui_pow_ui(p.v, 10, digits);
    // A power of ten makes groups of nine zeros; a writer that did not pad them would print too
    // few digits.
    EXPECT_EQ(bi_to_string(to_bi(p)), "1" + std::string(digits, '0'));
  }
}

TEST_F(Numbers, TextEdgeCases) {
  // Reading stops at the first character that is no digit of the base, so 1012 in base 2 is 101,
  // or 5, and 778 in base 8 is 77, or 63. No digits at all gives zero. A minus is taken as a sign,
  // but a plus ends the reading, so +5 is zero.
  EXPECT_TRUE(same(bi_from_string("12x", 10), Z("12")));
  EXPECT_TRUE(same(bi_from_string("-ff", 16), Z("-255")));
  EXPECT_TRUE(same(bi_from_string("-FF", 16), Z("-255")));
  EXPECT_TRUE(same(bi_from_string("", 10), Z("0")));
  EXPECT_TRUE(same(bi_from_string("-", 10), Z("0")));
  EXPECT_TRUE(same(bi_from_string("-0", 10), Z("0")));
  EXPECT_TRUE(same(bi_from_string("+5", 10), Z("0")));
  EXPECT_TRUE(same(bi_from_string("1012", 2), Z("5")));
  EXPECT_TRUE(same(bi_from_string("778", 8), Z("63")));
  EXPECT_TRUE(same(bi_from_string("000000000000000000000000000042", 10), Z("42")));
  EXPECT_EQ(bi_to_string(int_to_bi(10000)), "10000");
  EXPECT_EQ(bi_to_string(int_to_bi(1000000000)), "1000000000");
  EXPECT_EQ(bi_to_string(int_to_bi(-5)), "-5");
  EXPECT_EQ(bi_to_string(int_to_bi(0)), "0");
  EXPECT_EQ(bi_to_string(big_copy(bi_minint)), "-2147483648");
  EXPECT_EQ(bi_to_string_base(int_to_bi(-255), 16), "-ff");
  EXPECT_EQ(bi_to_string_base(int_to_bi(0), 2), "0");
  // No cap on the length: a number of 1000 digits prints whole.
  std::string big = bi_to_string(bi_power(int_to_bi(10), 999));
  EXPECT_EQ(big, "1" + std::string(999, '0'));
}

TEST_F(Numbers, SpecifiedEdgeCases) {
  // Three rules for -7 and 2: the quotient is cut toward zero to -3, the remainder keeps the
  // dividend's sign and is -1, and the modulus is never negative and is 1.
  EXPECT_TRUE(same(bi_divide(int_to_bi(-7), int_to_bi(2)), Z("-3")));
  EXPECT_TRUE(same(bi_rem(int_to_bi(-7), int_to_bi(2)), Z("-1")));
  EXPECT_TRUE(same(bi_mod(int_to_bi(-7), int_to_bi(2)), Z("1")));
  EXPECT_TRUE(same(bi_divide(int_to_bi(7), int_to_bi(-2)), Z("-3")));
  EXPECT_TRUE(same(bi_divide(int_to_bi(-6), int_to_bi(-6)), Z("1")));
  EXPECT_TRUE(same(bi_divide(int_to_bi(0), int_to_bi(-6)), Z("0")));
  EXPECT_TRUE(same(bi_negate(int_to_bi(0)), Z("0")));
  EXPECT_TRUE(same(bi_subtract(int_to_bi(5), int_to_bi(5)), Z("0")));
  EXPECT_TRUE(same(bi_multiply(int_to_bi(-5), int_to_bi(0)), Z("0")));
  EXPECT_EQ(bi_int_rem(int_to_bi(-7), 2), -1);
  EXPECT_EQ(bi_int_rem(int_to_bi(-7), -2), -1);
  EXPECT_EQ(bi_int_mod(int_to_bi(-7), 2), 1);
  bignum x = int_to_bi(42);
  // One record is passed twice. big_copy adds the second reference, and the comparison gives up
  // both, so nothing is left to free.
  EXPECT_EQ(bi_compare(x, big_copy(x)), 0);
}

// ---------------------------------------------------------------------------
// Images and bit operations
// ---------------------------------------------------------------------------

constexpr int kinds[] = {1, 2, 4, 8};

// The image that packing gives: the low bits for a value >= 0 or a
// typeless one, else the top bit and the low bits of abs(x)-1 inverted
// (the two's complement whenever x is in range).
Z image_of(const Z &x, int bits, bool typeless) {
  Z r;
  // Trace for -5 in 8 bits: 5 - 1 = 4, inverted and cut to 7 bits is 123, and with the top bit set
  // 251, or 0xFB. For an out-of-range -200 the low 7 bits are 56 and the image is 184, so a
  // negative number keeps its sign bit, where plain truncation to 8 bits would give a positive 56.
  if (mpz_sgn(x.v) >= 0 || typeless) {
    mpz_fdiv_r_2exp(r.v, x.v, bits);
  } else {
    mpz_abs(r.v, x.v);
    mpz_sub_ui(r.v, r.v, 1);
    mpz_com(r.v, r.v);
    mpz_fdiv_r_2exp(r.v, r.v, bits - 1);
    mpz_setbit(r.v, bits - 1);
  }
  return r;
}

Z bytes_to_z(const unsigned char *buf, int bits) {
  Z r;
  // The order -1 reads the least significant byte first, so the images are little-endian.
  mpz_import(r.v, bits / 8, -1, 1, 0, 0, buf);
  return r;
}

// The signed value of a bits-wide image.
Z signed_of(const Z &image, int bits) {
  Z r = image;
  // The top bit weighs minus 2**(bits-1), so 2**bits is subtracted when it is set: 251 in 8 bits
  // is -5.
  if (mpz_tstbit(r.v, bits - 1)) {
    Z m;
    mpz_ui_pow_ui(m.v, 2, bits);
    mpz_sub(r.v, r.v, m.v);
  }
  return r;
}

// A random value in the range of a kind of `bits` bits.
Z in_range(std::mt19937_64 &rng, int bits) {
  // Shifting by 64 is undefined in C++, so the full mask is written out. Every bit pattern can
  // come up, the most negative value included.
  Z r(std::to_string(rng() & (bits == 64 ? ~0ull : (1ull << bits) - 1)));
  return signed_of(r, bits);
}

TEST_F(Numbers, PackAndUnpackMatchGmp) {
  for (int kind : kinds) {
    int bits = zor_bit_size(kind);
    EXPECT_EQ(bits, 8 * kind);
    for (int iter = 0; iter < 200; iter++) {
      // Odd rounds take values in range; the even ones alternate between up to 200 bits and up to
      // three bits more than the kind has, so that truncation is tested both far outside the range
      // and just past it.
      Z x = iter % 2 ? in_range(rng, bits) : random(iter % 4 ? bits + 3 : 200);
      unsigned char buf[32] = {};
      // The bytes after the image hold a marker, and the first of them is checked after packing.
      std::memset(buf + bits / 8, 0xA5, sizeof buf - bits / 8);
      zor_pack_int(to_bi(x), kind, buf);
      Z img = image_of(x, bits, false);
      EXPECT_EQ(mpz_cmp(bytes_to_z(buf, bits).v, img.v), 0) << x.str() << " kind " << kind;
      EXPECT_EQ(buf[bits / 8], 0xA5) << "wrote past the image";
      EXPECT_TRUE(same(zor_unpack_int(buf, kind), signed_of(img, bits)));

      Z u = x;
      mpz_abs(u.v, u.v);
      bignum t = to_bi(u);
      // The mark is set on a number with a single owner, before it is packed. The top bit is then
      // an ordinary value bit and not a sign.
      t->typeless = 1;
      zor_pack_int(t, kind, buf);
      EXPECT_EQ(mpz_cmp(bytes_to_z(buf, bits).v, image_of(u, bits, true).v), 0);
    }
  }
  unsigned char b[8];
  zor_pack_int(int_to_bi(-1), 1, b);
  EXPECT_EQ(b[0], 0xFF);
  bignum t = int_to_bi(255);
  t->typeless = 1;
  zor_pack_int(t, 1, b);
  EXPECT_EQ(b[0], 0xFF);
  // 255 typeless and -1 have the same image, and unpacking has just the bytes, so it gives the
  // signed reading.
  EXPECT_TRUE(same(zor_unpack_int(b, 1), Z("-1")));
  zor_pack_int(int64_to_bi(INT64_MIN), 8, b);
  EXPECT_TRUE(same(zor_unpack_int(b, 8), Z(std::to_string(INT64_MIN))));
  for (int kind : kinds) {
    zor_pack_logical(1, kind, b);
    EXPECT_EQ(zor_unpack_logical(b, kind), 1);
    // The value 1 sits in the first byte for each kind, again the little-endian order.
    EXPECT_EQ(b[0], 1);
    zor_pack_logical(0, kind, b);
    EXPECT_EQ(zor_unpack_logical(b, kind), 0);
  }
}

TEST_F(Numbers, BitOperationsMatchGmp) {
  for (int kind : kinds) {
    int bits = zor_bit_size(kind);
    for (int iter = 0; iter < 200; iter++) {
      Z a = in_range(rng, bits), b = in_range(rng, bits), r;
      // With operands in range the results stay in range too, so GMP's unlimited two's complement
      // agrees with the fixed width.
      mpz_and(r.v, a.v, b.v);
      EXPECT_TRUE(same(bi_and(to_bi(a), to_bi(b), kind), r));
      mpz_ior(r.v, a.v, b.v);
      EXPECT_TRUE(same(bi_or(to_bi(a), to_bi(b), kind), r));
      mpz_xor(r.v, a.v, b.v);
      EXPECT_TRUE(same(bi_xor(to_bi(a), to_bi(b), kind), r));
      mpz_com(r.v, a.v);
      EXPECT_TRUE(same(bi_not(to_bi(a), kind), r));

      int bit = static_cast<int>(rng() % bits);
      EXPECT_EQ(bi_getbit(to_bi(a), kind, bit), mpz_tstbit(a.v, bit));
      Z img = image_of(a, bits, false);
      // Changing the top bit changes the sign, so the expected value is formed on the image and
      // then read as signed. Setting bit 7 of 5 in kind 1 gives 133, or -123.
      mpz_setbit(img.v, bit);
      EXPECT_TRUE(same(bi_setbit(to_bi(a), kind, bit, 1), signed_of(img, bits)));
      mpz_clrbit(img.v, bit);
      EXPECT_TRUE(same(bi_setbit(to_bi(a), kind, bit, 0), signed_of(img, bits)));
    }
    // A position outside the kind gives 0, even though -1 has ones without end in GMP's view.
    EXPECT_EQ(bi_getbit(int_to_bi(-1), kind, bits), 0);
    EXPECT_EQ(bi_getbit(int_to_bi(-1), kind, -1), 0);
  }
}

// Shifts and rotations against a plain 64-bit model of the image.
TEST_F(Numbers, ShiftsMatchModel) {
  for (int kind : kinds) {
    int bits = zor_bit_size(kind);
    std::uint64_t mask = bits == 64 ? ~0ull : (1ull << bits) - 1;
    for (int iter = 0; iter < 300; iter++) {
      std::uint64_t u = rng() & mask;
      Z a = signed_of(Z(std::to_string(u)), bits);
      // Runs from -bits - 2 to bits + 2, so counts equal to the width and just past it occur in
      // both directions.
      int shift = static_cast<int>(rng() % (2 * bits + 5)) - bits - 2;
      if (iter == 0) shift = INT_MAX;
      if (iter == 1) shift = INT_MIN;
      std::uint64_t expect;
      // The model must not shift by the full width, which C++ leaves undefined for 64 bits; the
      // answer there is zero. Right shifts bring in zeros, not copies of the sign.
      if (shift >= bits || shift <= -bits)
        expect = 0;
      else if (shift >= 0)
        expect = (u << shift) & mask;
      else
        expect = u >> -shift;
      EXPECT_TRUE(same(bi_shift(to_bi(a), kind, shift, 0), signed_of(Z(std::to_string(expect)), bits)))
          << u << " shift " << shift;

      // A last argument of 0 asks for a plain shift; a size c rotates the low c bits and leaves
      // those above as they are.
      int c = 1 + static_cast<int>(rng() % bits);
      std::uint64_t cmask = c == 64 ? ~0ull : (1ull << c) - 1;
      std::uint64_t low = u & cmask;
      // Brings any count into 0 to c - 1. A count of -1 with size 3 becomes 2, so the low bit
      // moves to bit 2 and 1 turns into 4, as in the last check of this test.
      int s = static_cast<int>(((static_cast<std::int64_t>(shift) % c) + c) % c);
      // Zero is taken apart because low >> (c - s) would then shift by c, which is undefined for
      // 64.
      std::uint64_t rot = s == 0 ? low : ((low << s) | (low >> (c - s))) & cmask;
      expect = (u & ~cmask) | rot;
      EXPECT_TRUE(same(bi_shift(to_bi(a), kind, shift, c), signed_of(Z(std::to_string(expect)), bits)))
          << u << " shift " << shift << " size " << c;
    }
  }
  EXPECT_TRUE(same(bi_shift(int_to_bi(1), 4, 31, 0), Z("-2147483648")));
  EXPECT_TRUE(same(bi_shift(int_to_bi(1), 4, -1, 0), Z("0")));
  EXPECT_TRUE(same(bi_shift(int_to_bi(1), 4, -1, 3), Z("4")));
}

// ---------------------------------------------------------------------------
// References, permanent values and checks
// ---------------------------------------------------------------------------

TEST_F(Numbers, PermanentValuesSurviveCopiesAndFrees) {
  bignum p = big_permanent(int_to_bi(99));
  for (int i = 0; i < 5; i++) big_free(big_copy(p));
  // These frees have no matching copies; for a permanent value they must change nothing.
  for (int i = 0; i < 5; i++) big_free(p);
  EXPECT_EQ(p->refs, BIG_PERMANENT);
  bignum c = big_clone(p);
  EXPECT_NE(c, p);
  EXPECT_EQ(c->refs, 1);
  EXPECT_TRUE(same(c, Z("99")));
  EXPECT_TRUE(same(bi_add(p, p), Z("198")));
  EXPECT_TRUE(same(big_copy(p), Z("99")));
  // Turns the value back into an ordinary one with a single reference, so that this free really
  // releases it and the count returns to the baseline.
  big_free(big_depermanent(p));
}

TEST_F(Numbers, CloneSharesOnlyWhenSingleOwner) {
  bignum x = int_to_bi(7);
  x->real_exp = 12;
  x->typeless = 1;
  // The sole owner gets its own record back and no reference is added, so x still needs one free.
  EXPECT_EQ(big_clone(x), x);
  big_copy(x);
  // With two references the clone is a new record and gives up one reference to x, which leaves x
  // with 1. Exponent and typeless mark must come along with the digits.
  bignum y = big_clone(x);
  EXPECT_NE(y, x);
  EXPECT_EQ(x->refs, 1);
  EXPECT_EQ(y->real_exp, 12);
  EXPECT_EQ(y->typeless, 1);
  big_free(x);
  big_free(y);
}

TEST_F(Numbers, FreedRecordsAreReused) {
  bignum x = int_to_bi(1);
  big_free(x);
  bignum y = bi_2n(3000);
  // Compares the record's address alone: the record freed last is handed out first, even for a
  // number far longer than the one it held. 2**3000 is a 1 and 750 zeros in hexadecimal.
  EXPECT_EQ(y, x);
  EXPECT_TRUE(same(y, Z("1" + std::string(750, '0'), 16)));
}

using NumbersDeathTest = Numbers;

// A second free of the same record is an internal error (status 3) at
// every check level, never a second entry on the free list.
TEST_F(NumbersDeathTest, DoubleFreeIsAnInternalError) {
  // The block runs in a child process, so neither the changed check level nor the broken count
  // reaches this one, and TearDown still finds its baseline.
  for (int level = 0; level <= 3; level++) {
    EXPECT_EXIT(
        {
          big_set_check_level(level);
          bignum x = int_to_bi(5);
          big_free(x);
          big_free(x);
        },
        ::testing::ExitedWithCode(3), "check: zero refs in bigint")
        << "level " << level;
  }
}

TEST_F(NumbersDeathTest, BrokenPreconditionsAreInternalErrors) {
  auto dies = [](std::function<void()> f, const char *message) {
    EXPECT_EXIT(f(), ::testing::ExitedWithCode(3), message);
  };
  dies([] { bi_divide(int_to_bi(1), int_to_bi(0)); }, "bi_divide: divide by zero");
  // The remainder goes through the division's check, so the message names bi_divide.
  dies([] { bi_rem(int_to_bi(1), int_to_bi(0)); }, "bi_divide: divide by zero");
  dies([] { bi_mod(int_to_bi(1), int_to_bi(-3)); }, "bi_mod: zero or negative modulus");
  dies([] { bi_power(int_to_bi(2), -1); }, "bi_power: negative exponent");
  dies([] { bi_int_divide(int_to_bi(1), 0); }, "bi_int_divide: divide by zero");
  dies([] { bi_int_rem(int_to_bi(1), 0); }, "bi_int_rem: divide by zero");
  dies([] { bi_int_mod(int_to_bi(1), 0); }, "bi_int_mod: zero or negative modulus");
  dies([] { bi_to_int(int64_to_bi(std::int64_t{1} << 31)); }, "bi_to_int: overflow");
  // The expected text is a regular expression, so the parentheses are escaped.
  dies([] { zor_int_info(3); }, "zor_int_info\\(\\): Bad kind");
  // The copy raises the count to 2; a number with a second owner must not become permanent.
  dies([] { big_permanent(big_copy(bi_add(int_to_bi(1), int_to_bi(1)))); },
       "big_permanent: refs was not 1");
  dies([] { big_depermanent(int_to_bi(1)); }, "big_depermanent: bignum was not permanent");
  dies(
      [] {
        bignum x = int_to_bi(1);
        big_free(x);
        bi_add(x, int_to_bi(1));
      },
      "check: zero refs in bigint");
  dies(
      [] {
        int_to_bi(1);
        // The kinds release their own numbers first, so the count reported at the end is just the
        // one lost here.
        zor_kinds_done();
        big_terminate();
      },
      "big_terminate: there were 1 un-freed bigints");
}

// ---------------------------------------------------------------------------
// Cost
// ---------------------------------------------------------------------------

// Every operation on extreme operands makes a bounded count of numbers:
// the digit loops work on plain digit arrays, never one number per digit.
TEST_F(Numbers, ExtremeSizesStayBounded) {
  auto counted = [](const char *what, long bound, auto f) {
    long made = numbers_made(f);
    EXPECT_LE(made, bound) << what;
  };
  // Takes the checks out of the work on these very long numbers. SetUp sets level 3 again for the
  // next test.
  big_set_check_level(0);

  std::string digits(100000, '9');
  bignum x = nullptr, y = nullptr;
  counted("reading 10^5 decimal digits", 10, [&] { x = bi_from_string(digits.c_str(), 10); });
  counted("writing 10^5 decimal digits", 10, [&] { EXPECT_EQ(bi_to_string(big_copy(x)), digits); });
  counted("squaring 3.3*10^5 bits", 10, [&] { big_free(bi_square(big_copy(x))); });
  // Skipping 70000 of the nines leaves 30000 digits, about 10**5 bits.
  bignum d = bi_from_string(digits.c_str() + 70000, 10);
  counted("multiplying 3.3*10^5 by 10^5 bits", 10, [&] { y = bi_multiply(big_copy(x), big_copy(d)); });
  counted("dividing 4.3*10^5 by 10^5 bits", 10, [&] { big_free(bi_divide(big_copy(y), big_copy(d))); });
  // y is a multiple of d, so dividing by d itself would leave zero; adding 2 to the divisor gives
  // a real remainder to work out.
  counted("remainder of 4.3*10^5 by 10^5 bits", 10, [&] { big_free(bi_rem(big_copy(y), bi_int_add(big_copy(d), 2))); });
  // 200000 has 18 bits, so about that many squarings and a few products are enough.
  counted("power", 100, [&] { big_free(bi_power(int_to_bi(3), 200000)); });
  big_free(d);
  std::string hex(1000000, 'f');
  counted("reading 10^6 hexadecimal digits", 10, [&] { big_free(bi_from_string(hex.c_str(), 16)); });
  // Just 64 bits of the image are wanted, so neither packing nor a shift by INT_MAX may build
  // numbers in proportion to the operand or the count.
  counted("images of a huge number", 10, [&] {
    unsigned char b[8];
    zor_pack_int(big_copy(y), 8, b);
    big_free(bi_shift(big_copy(y), 8, INT_MAX, 0));
  });
  big_free(x);
  big_free(y);
}

}  // namespace
