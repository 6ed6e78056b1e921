// Big reals against MPFR: every operation in kinds 4, 8 and 10, with MPFR
// at precision 24, 53 and 64, the format's exponent range and
// mpfr_subnormalize, on random operands of every class and on the hard
// cases (ties, subnormals, overflow, underflow, signed zeros, infinities,
// NaNs).  Operands travel as the machine's own float, double and x87
// long double images, so the memory images are checked on the way.

#include <gmp.h>
#include <mpfr.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "mpfr_formats.h"
#include "reals_fixture.h"

namespace {


// Only K::bytes bytes come from the object; the remaining bytes of the 16-byte buffer stay zero,
// so zor_unpack_real never reads indeterminate memory behind the image.
template <class K>
bignum to_zor(typename K::T v) {
  unsigned char mem[16] = {};
  std::memcpy(mem, &v, K::bytes);
  return zor_unpack_real(mem, zor_get_ff(K::kind));
}

// Besides unpacking, this checks by pointer that the result carries the format descriptor of kind
// K, so an operation that returns the right value in the wrong kind still fails. EXPECT is used
// because an ASSERT would need a function returning void.
template <class K>
typename K::T from_zor(bignum x) {
  EXPECT_EQ(x->ff, zor_get_ff(K::kind));
  unsigned char mem[16] = {};
  zor_pack_real(x, mem);
  // Value-initialised because memcpy fills only K::bytes bytes, which may be fewer than sizeof(T).
  typename K::T v{};
  std::memcpy(&v, mem, K::bytes);
  return v;
}

// Twenty-five significant digits tell neighbouring values apart even with a 64-bit significand,
// which needs 21. Sign, digits, point and a four-digit exponent fit well inside 64 bytes.
template <class K>
std::string show(typename K::T v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.25Lg", static_cast<long double>(v));
  return buf;
}

// The check templates take a pointer to this fixture so that they share its generator. GoogleTest
// builds a new fixture for each TEST_F, so each test starts from the same fixed seed and repeats
// the same operands. Within a test the draws form one sequence: adding or removing a draw changes
// the operands of everything that follows.
class RealsVsMpfr : public Reals {
 public:
  std::mt19937_64 rng{20240601};

  double uniform(double lo, double hi) {
    // The shift keeps 53 random bits, and the divisor is 2^53, so the factor is a multiple of
    // 2^-53 in [0, 1) and converts to double without rounding.
    return lo + (hi - lo) * (static_cast<double>(rng() >> 11) / 9007199254740992.0);
  }

  // A value from a random image: every class and exponent.
  template <class K>
  typename K::T random_image() {
    unsigned char mem[16] = {};
    for (int i = 0; i < K::bytes; i++) mem[i] = static_cast<unsigned char>(rng());
    // The x87 format stores the leading significand bit explicitly, as the top bit of mem[7]. It
    // has to be clear when the 15-bit exponent in mem[8] and mem[9] is zero and set otherwise; a
    // plain random image would often be an encoding the processor rejects as invalid.
    if (K::kind == 10) {
      bool exponent_zero = mem[8] == 0 && (mem[9] & 0x7F) == 0;
      mem[7] = exponent_zero ? (mem[7] & 0x7F) : (mem[7] | 0x80);
    }
    typename K::T v{};
    std::memcpy(&v, mem, K::bytes);
    return v;
  }

  // A value near 1 in magnitude, with all mantissa bits random.
  template <class K>
  typename K::T random_ordinary(int spread) {
    using T = typename K::T;
    T m = static_cast<T>(uniform(0.5, 1.0));
    // A double supplies only 53 bits, too few for a 64-bit significand. The second draw, scaled by
    // 2^-40, overlaps the first and fills the bits below it.
    T low = static_cast<T>(uniform(0, 1)) * std::ldexp(T(1), -40);
    // The exponent is uniform in [-spread, spread]: a spread of 3 gives rng() % 7 - 3, that is -3
    // to 3. A spread of 200 exceeds the range of kind 4, so ldexp then also yields infinities,
    // subnormals and zeros.
    int e = static_cast<int>(rng() % (2 * spread + 1)) - spread;
    T v = std::ldexp(m + low, e);
    return rng() % 2 ? -v : v;
  }

  template <class K>
  std::vector<typename K::T> hard_cases() {
    using T = typename K::T;
    using L = std::numeric_limits<T>;
    // The list crosses the edges of the format: the smallest subnormals, both sides of the
    // subnormal border, the largest value and its neighbour, and both sides of 1. The square roots
    // of the largest and smallest normal values give products close to the overflow and underflow
    // limits.
    std::vector<T> v = {T(0), -T(0), L::infinity(), -L::infinity(), L::quiet_NaN(),
                        L::denorm_min(), 2 * L::denorm_min(), 3 * L::denorm_min(),
                        L::min() - L::denorm_min(), L::min(), L::min() + L::denorm_min(),
                        L::max(), std::nextafter(L::max(), T(0)), T(1), std::nextafter(T(1), T(2)),
                        std::nextafter(T(1), T(0)), T(0.5), T(1.5), T(2), T(3), T(10), T(0.1),
                        L::epsilon(), L::epsilon() / 2, T(1) + L::epsilon() / 2, L::max() / 2,
                        L::min() / 2, std::sqrt(L::max()), std::sqrt(L::min())};
    // The size is saved first because the loop appends to the vector it reads. The 29 listed
    // values become 58, with the zeros and infinities occurring twice.
    size_t n = v.size();
    for (size_t i = 0; i < n; i++) v.push_back(-v[i]);
    return v;
  }

  // Hard cases come first, then the random ones. Out of six consecutive draws three are random
  // images, two lie close to 1 and one, where i is a multiple of 6, uses the wide spread of 200.
  template <class K>
  std::vector<typename K::T> operands(int count) {
    auto v = hard_cases<K>();
    for (int i = 0; i < count; i++)
      v.push_back(i % 2 ? random_image<K>() : random_ordinary<K>(i % 3 ? 4 : 200));
    return v;
  }
};

// K appears in no field; it ties a table row to its kind, so that binary_mismatches<K> accepts
// only rows built for the same format.
template <class K>
struct BinaryCase {
  const char *name;
  bignum (*ours)(bignum, bignum);
  mpfr2 theirs;
};

// Runs one operation on the full square of the hard cases, 58 * 58 = 3364 pairs, and then on count
// random pairs. The return value counts every mismatch, not just the reported ones.
template <class K>
int binary_mismatches(RealsVsMpfr *t, const BinaryCase<K> &op, int count) {
  using T = typename K::T;
  auto hard = t->template hard_cases<K>();
  std::vector<std::pair<T, T>> pairs;
  for (T a : hard)
    for (T b : hard) pairs.push_back({a, b});
  for (int i = 0; i < count; i++) {
    // Odd i gives a random image for a and even i an ordinary value, so the parity of i also
    // decides which kind of a meets each case of the switch below.
    T a = i % 2 ? t->template random_image<K>() : t->template random_ordinary<K>(i % 3 ? 3 : 100);
    T b;
    switch (i % 4) {
      case 0: b = t->template random_image<K>(); break;
      case 1: b = t->template random_ordinary<K>(3); break;
      case 2: {  // nearby: cancellation, ties of the sum
        unsigned char mem[16] = {};
        std::memcpy(mem, &a, K::bytes);
        // The mask lies between 1 and 255, so b always differs from a, but only in the lowest byte
        // of the significand; sign and exponent stay equal. Half of these b are then negated, so
        // that both add and subtract meet cancellation: i = 2 flips with 3 and negates, i = 6
        // flips with 7 and does not.
        mem[0] ^= static_cast<unsigned char>(1 + i % 255);
        std::memcpy(&b, mem, K::bytes);
        if (i % 8 == 2) b = -b;
        break;
      }
      // Here i % 4 is 3, so the magnitude of b is about 2^-(K::prec + 4) to 2^-(K::prec + 3).
      // Adding a * 0 leaves b alone when a is finite and turns it into a NaN when a is infinite or
      // NaN.
      default: b = std::ldexp(t->template random_ordinary<K>(0), -(K::prec + i % 4)); b += a * 0;
    }
    pairs.push_back({a, b});
  }
  int bad = 0;
  for (auto [a, b] : pairs) {
    T got = from_zor<K>(op.ours(to_zor<K>(a), to_zor<K>(b)));
    T want = ref2<K>(op.theirs, a, b);
    // The short circuit matters: bad++ runs only for a mismatch, so all mismatches are counted
    // while just the first five are printed. The other checks use the same pattern.
    if (!same<K>(got, want) && bad++ < 5)
      ADD_FAILURE() << op.name << " kind " << K::kind << " " << show<K>(a) << ", " << show<K>(b)
                    << ": got " << show<K>(got) << ", expected " << show<K>(want);
  }
  return bad;
}

template <class K>
void check_arithmetic(RealsVsMpfr *t) {
  BinaryCase<K> ops[] = {{"add", bg_add, mpfr_add},
                         {"subtract", bg_subtract, mpfr_sub},
                         {"multiply", bg_multiply, mpfr_mul},
                         {"divide", bg_divide, mpfr_div}};
  for (auto &op : ops) EXPECT_EQ(binary_mismatches<K>(t, op, 4000), 0) << op.name;
}

TEST_F(RealsVsMpfr, Arithmetic) {
  check_arithmetic<K4>(this);
  check_arithmetic<K8>(this);
  check_arithmetic<K10>(this);
}

template <class K>
void check_unary_exact(RealsVsMpfr *t) {
  using T = typename K::T;
  // The lambdas give the MPFR calls one common signature. The four integral functions take no
  // rounding mode, so their wrappers drop it; mpfr_round takes halves away from zero.
  struct {
    const char *name;
    bignum (*ours)(bignum);
    mpfr1 theirs;
  } ops[] = {
      {"sqrt", bg_sqrt, [](mpfr_ptr r, mpfr_srcptr a, mpfr_rnd_t d) { return mpfr_sqrt(r, a, d); }},
      {"trunc", bg_trunc, [](mpfr_ptr r, mpfr_srcptr a, mpfr_rnd_t) { return mpfr_trunc(r, a); }},
      {"round", bg_round, [](mpfr_ptr r, mpfr_srcptr a, mpfr_rnd_t) { return mpfr_round(r, a); }},
      {"floor", bg_floor, [](mpfr_ptr r, mpfr_srcptr a, mpfr_rnd_t) { return mpfr_floor(r, a); }},
      {"ceiling", bg_ceiling, [](mpfr_ptr r, mpfr_srcptr a, mpfr_rnd_t) { return mpfr_ceil(r, a); }},
      {"negate", bg_negate, [](mpfr_ptr r, mpfr_srcptr a, mpfr_rnd_t d) { return mpfr_neg(r, a, d); }},
      {"abs", bg_abs, [](mpfr_ptr r, mpfr_srcptr a, mpfr_rnd_t d) { return mpfr_abs(r, a, d); }}};
  auto xs = t->template operands<K>(3000);
  // Adds quarters from -5 to 5. Random operands rarely hit a half exactly, and values such as 2.5
  // and -2.5 are where trunc, round, floor and ceiling part ways.
  for (int i = 0; i < 300; i++) xs.push_back(T(static_cast<int>(t->rng() % 41) - 20) / 4);
  for (auto &op : ops) {
    int bad = 0;
    for (T x : xs) {
      if (std::isnan(x)) continue;
      T got = from_zor<K>(op.ours(to_zor<K>(x)));
      T want = ref1<K>(op.theirs, x);
      if (!same<K>(got, want) && bad++ < 5)
        ADD_FAILURE() << op.name << " kind " << K::kind << " " << show<K>(x) << ": got "
                      << show<K>(got) << ", expected " << show<K>(want);
    }
    EXPECT_EQ(bad, 0) << op.name;
  }
}

TEST_F(RealsVsMpfr, SquareRootAndIntegralParts) {
  check_unary_exact<K4>(this);
  check_unary_exact<K8>(this);
  check_unary_exact<K10>(this);
}

// The source value is loaded at its own precision KA::prec, so the only rounding happens in the
// mpfr_set into the target. Its return value, the ternary value, tells finish in which direction
// that rounding went.
template <class KA, class KB>
void check_conversion(RealsVsMpfr *t) {
  using A = typename KA::T;
  using B = typename KB::T;
  int bad = 0;
  for (A a : t->template operands<KA>(3000)) {
    B got = from_zor<KB>(bg_convert(to_zor<KA>(a), zor_get_ff(KB::kind)));
    Ref<KB> m;
    mpfr_t x;
    mpfr_init2(x, KA::prec);
    KA::set(x, a);
    B want = m.finish(mpfr_set(m.r, x, MPFR_RNDN));
    mpfr_clear(x);
    if (!same<KB>(got, want) && bad++ < 5)
      ADD_FAILURE() << "convert " << KA::kind << " to " << KB::kind << " " << show<KA>(a)
                    << ": got " << show<KB>(got) << ", expected " << show<KB>(want);
  }
  EXPECT_EQ(bad, 0);
}

TEST_F(RealsVsMpfr, ConversionsBetweenKinds) {
  check_conversion<K4, K8>(this);
  check_conversion<K8, K4>(this);
  check_conversion<K4, K10>(this);
  check_conversion<K10, K4>(this);
  check_conversion<K8, K10>(this);
  check_conversion<K10, K8>(this);
}

template <class K>
void check_integers(RealsVsMpfr *t) {
  using T = typename K::T;
  int bad = 0;
  for (int i = 0; i < 3000; i++) {
    // The arithmetic right shift by 0 to 63 spreads the operands over all bit lengths, from full
    // 64-bit values down to 0 and -1. Those with more significant bits than K::prec make the
    // conversion round.
    std::int64_t n = static_cast<std::int64_t>(t->rng()) >> (t->rng() % 64);
    T got = from_zor<K>(bg_from_bi(int64_to_bi(n), zor_get_ff(K::kind)));
    Ref<K> m;
    // The cast keeps n intact only where long has 64 bits.
    T want = m.finish(mpfr_set_si(m.r, static_cast<long>(n), MPFR_RNDN));
    if (!same<K>(got, want) && bad++ < 5)
      ADD_FAILURE() << "from integer " << n << ": got " << show<K>(got);
  }
  for (T x : t->template operands<K>(3000)) {
    if (!std::isfinite(x)) continue;
    std::string got = bi_to_string(bg_to_bi(to_zor<K>(x)));
    mpfr_t r;
    // K::prec bits already hold x exactly. mpfr_round then goes to the nearest integer with halves
    // away from zero, so 2.5 must give 3 and -2.5 must give -3, and mpfr_get_z has nothing left to
    // round.
    mpfr_init2(r, K::prec + 2);
    K::set(r, x);
    mpfr_round(r, r);
    mpz_t z;
    mpz_init(z);
    mpfr_get_z(z, r, MPFR_RNDN);
    char *s = mpz_get_str(nullptr, 10, z);
    if (got != s && bad++ < 5) ADD_FAILURE() << "to integer " << show<K>(x) << ": got " << got;
    // mpz_get_str allocated s through GMP's current allocator, so it has to go back through the
    // matching release function, which also wants the block size: the text plus its terminator.
    void (*release)(void *, size_t);
    mp_get_memory_functions(nullptr, nullptr, &release);
    release(s, std::strlen(s) + 1);
    mpz_clear(z);
    mpfr_clear(r);
  }
  EXPECT_EQ(bad, 0);
}

TEST_F(RealsVsMpfr, ConversionsWithIntegers) {
  check_integers<K4>(this);
  check_integers<K8>(this);
  check_integers<K10>(this);
}

// The model functions against the machine's own nextafter, frexp and
// ldexp, which are exact.
template <class K>
void check_model(RealsVsMpfr *t) {
  using T = typename K::T;
  using L = std::numeric_limits<T>;
  zor_ff *ff = zor_get_ff(K::kind);
  int bad = 0;
  // One counter serves all model functions of a kind, so at most eight messages appear for the
  // whole group.
  auto expect = [&](const char *what, T x, T got, T want) {
    if (!same<K>(got, want) && bad++ < 8)
      ADD_FAILURE() << what << " kind " << K::kind << " " << show<K>(x) << ": got "
                    << show<K>(got) << ", expected " << show<K>(want);
  };
  for (T x : t->template operands<K>(3000)) {
    if (!std::isfinite(x)) continue;
    expect("nearest up", x, from_zor<K>(bg_nearest(to_zor<K>(x), 1)), std::nextafter(x, L::infinity()));
    expect("nearest down", x, from_zor<K>(bg_nearest(to_zor<K>(x), -1)),
           std::nextafter(x, -L::infinity()));
    int e = 0;
    // frexp uses the model's own convention, x = f * 2^e with 0.5 <= |f| < 1, also for subnormals:
    // 8 gives f = 0.5 and e = 4.
    T f = std::frexp(x, &e);
    // frexp returns a negative zero for -0; the expected fraction is a positive zero for either
    // sign.
    if (x == 0) f = 0;
    EXPECT_EQ(bg_exponent(to_zor<K>(x)), e);
    expect("fraction", x, from_zor<K>(bg_fraction(to_zor<K>(x))), f);
    int i = static_cast<int>(t->rng() % 400) - 200;
    // One draw in eight becomes a multiple of 100 as far out as -20000, beyond the exponent limit
    // of even kind 10, so that scaling overflows and underflows in each format.
    if (t->rng() % 8 == 0) i *= 100;
    expect("scale", x, from_zor<K>(bg_scale(to_zor<K>(x), i)), std::ldexp(x, i));
    // A zero must come back unchanged, sign included; otherwise the fraction is kept and the
    // exponent replaced.
    expect("set_exponent", x, from_zor<K>(bg_set_exponent(to_zor<K>(x), i)), x == 0 ? x : std::ldexp(f, i));
    // For x = 1, e is 1 and kind 4 gives 2^(1 - 24) = 2^-23, its epsilon. Zero uses the smallest
    // normal value, and the next line makes that the lower bound for the rest: 2^-110 would give
    // 2^-133 in kind 4 but has to return 2^-126.
    T spacing = x == 0 ? L::min() : std::ldexp(T(1), e - K::prec);
    if (spacing < L::min()) spacing = L::min();
    expect("spacing", x, from_zor<K>(bg_spacing(to_zor<K>(x))), spacing);
    // For x = 1 the fraction is 0.5, so kind 4 must return 2^23. Both zeros give a positive zero.
    expect("rrspacing", x, from_zor<K>(bg_rrspacing(to_zor<K>(x))),
           x == 0 ? T(0) : std::ldexp(std::fabs(f), K::prec));
  }
  EXPECT_EQ(from_zor<K>(bg_huge(ff)), L::max());
  EXPECT_EQ(from_zor<K>(bg_tiny(ff)), L::min());
  EXPECT_EQ(from_zor<K>(bg_epsilon(ff)), L::epsilon());
  EXPECT_EQ(bad, 0);
}

TEST_F(RealsVsMpfr, ModelFunctions) {
  check_model<K4>(this);
  check_model<K8>(this);
  check_model<K10>(this);
}

// Decimal text read by MPFR into the format.
template <class K>
typename K::T mpfr_read(const std::string &text) {
  Ref<K> m;
  std::string s;
  // MPFR does not know d or q as exponent markers. With a null end pointer it would stop there
  // without a sign of trouble and read 1.5d3 as 1.5.
  for (char c : text) s.push_back(c == 'd' || c == 'D' || c == 'q' || c == 'Q' ? 'e' : c);
  return m.finish(mpfr_strtofr(m.r, s.c_str(), nullptr, 10, MPFR_RNDN));
}

// The exact decimal digits of a midpoint between x and its upper neighbour.
template <class K>
std::string midpoint_text(typename K::T x) {
  mpfr_t m, n;
  // Two neighbours add up to an odd multiple of half their spacing times two, which takes at most
  // one bit more than K::prec; with two extra bits the sum and the halving are exact. The variadic
  // MPFR calls need the null pointer, cast to mpfr_ptr, as terminator.
  mpfr_inits2(K::prec + 2, m, n, static_cast<mpfr_ptr>(nullptr));
  K::set(m, x);
  K::set(n, std::nextafter(x, std::numeric_limits<typename K::T>::infinity()));
  mpfr_add(m, m, n, MPFR_RNDN);
  mpfr_div_2ui(m, m, 1, MPFR_RNDN);
  mpfr_exp_t e;
  // The count has to cover the longest expansion, or the text would no longer be an exact
  // midpoint. In kind 8 an odd multiple of 2^-1075 near the smallest normal values needs about 768
  // digits.
  size_t digits = K::kind == 10 ? 12000 : K::kind == 8 ? 800 : 120;
  char *s = mpfr_get_str(nullptr, &e, 10, digits, m, MPFR_RNDN);
  std::string t = s;
  mpfr_free_str(s);
  mpfr_clears(m, n, static_cast<mpfr_ptr>(nullptr));
  // Dropping the trailing zeros leaves a nonzero last digit, which check_decimal_input relies on
  // when it lowers that digit by one.
  size_t last = t.find_last_not_of('0');
  t.resize(last + 1);
  bool negative = t[0] == '-';
  if (negative) t.erase(0, 1);
  // mpfr_get_str returns bare digits to be read as 0.digits * 10^e, with any minus sign in front.
  // Digits 15000 with e = 1 thus become 0.15e1.
  return (negative ? "-0." : "0.") + t + "e" + std::to_string(e);
}

template <class K>
void check_decimal_input(RealsVsMpfr *t) {
  using T = typename K::T;
  zor_ff *ff = zor_get_ff(K::kind);
  std::vector<std::string> texts;
  // The decimal exponents drawn below run past both ends of the format, the subnormals included,
  // so overflow and underflow to zero occur as well.
  int span = ff->range + K::prec / 3 + 30;
  for (int i = 0; i < 3000; i++) {
    // One text in ten may have up to 800 digits, far more than the format can hold; the others
    // stop at 25.
    int n = 1 + static_cast<int>(t->rng() % (i % 10 == 0 ? 800 : 25));
    std::string digits;
    for (int j = 0; j < n; j++) digits.push_back(static_cast<char>('0' + t->rng() % 10));
    long e = static_cast<long>(t->rng() % (2 * span + 1)) - span;
    if (i % 4 == 0) e = -(ff->range + K::prec / 3) - static_cast<long>(t->rng() % 30);  // subnormals
    // A single digit leaves nothing after the point, as in 7.e5, so that form is read too. Every
    // third text uses d as its exponent marker.
    std::string s = (t->rng() % 2 ? "-" : "") + digits.substr(0, 1) + "." + digits.substr(1) +
                    (i % 3 ? "e" : "d") + std::to_string(e - n);
    texts.push_back(s);
  }
  // Exact midpoints (ties to even), just above and just below them.
  for (int i = 0; i < (K::kind == 10 ? 40 : 300); i++) {
    T x = i % 2 ? t->template random_image<K>() : std::numeric_limits<T>::denorm_min() * (1 + i);
    // The largest finite value is left out because its upper neighbour is infinity and there is no
    // midpoint to write.
    if (!std::isfinite(x) || x == std::numeric_limits<T>::max()) continue;
    std::string m = midpoint_text<K>(std::fabs(x));
    texts.push_back(m);
    size_t epos = m.find('e');
    // Digits appended after the exact midpoint push it just above the tie: 0.15e1 becomes
    // 0.15000000001e1.
    texts.push_back(m.substr(0, epos) + "000000001" + m.substr(epos));
    std::string below = m.substr(0, epos);
    // The last digit is nonzero, so lowering it needs no borrow; with the nines appended 0.15e1
    // becomes 0.14999999e1, just below the tie.
    below.back() = static_cast<char>(below.back() - 1);
    texts.push_back(below + "999999" + m.substr(epos));
  }
  // These cover exponents far outside every format, digits missing on either side of the point,
  // and 2.4703282292062328d-324, which lies just above half the smallest subnormal of kind 8 and
  // must therefore round up to it.
  texts.insert(texts.end(), {"1e400000", "-1e-400000", "0.000", "123456789012345678901234567890",
                             ".5", "5.", "1e0", "2.4703282292062328d-324", "1.0q-4950"});
  int bad = 0;
  for (const std::string &s : texts) {
    T got = from_zor<K>(bg_from_string(s.c_str(), ff));
    T want = mpfr_read<K>(s);
    if (!same<K>(got, want) && bad++ < 5)
      ADD_FAILURE() << "kind " << K::kind << " text " << s.substr(0, 80) << ": got "
                    << show<K>(got) << ", expected " << show<K>(want);
  }
  EXPECT_EQ(bad, 0);
}

TEST_F(RealsVsMpfr, DecimalInput) {
  check_decimal_input<K4>(this);
  check_decimal_input<K8>(this);
  check_decimal_input<K10>(this);
}

// Our output with the exponent marker MPFR reads.
std::string readable(const std::string &s) {
  std::string t;
  for (size_t i = 0; i < s.size(); i++)
    if (!(s[i] == '.' && i + 1 < s.size() && s[i + 1] == 'E')) t.push_back(s[i]);
  return t;
}

// Each printed text is read back twice, by MPFR and by bg_from_string, so a printing error cannot
// hide behind a matching reading error. After that the digit string is checked for being as short
// as possible.
template <class K>
void check_decimal_output(RealsVsMpfr *t) {
  using T = typename K::T;
  int bad = 0;
  for (T x : t->template operands<K>(4000)) {
    if (!std::isfinite(x) || x == 0) continue;
    std::string s = bg_to_string(to_zor<K>(x));
    T back = mpfr_read<K>(readable(s));
    T ours = from_zor<K>(bg_from_string(s.c_str(), zor_get_ff(K::kind)));
    if ((!same<K>(back, x) || !same<K>(ours, x)) && bad++ < 5)
      ADD_FAILURE() << "kind " << K::kind << " " << show<K>(x) << " printed " << s;
    // No shorter digit string reads back: neither neighbour at one digit
    // fewer does.
    size_t start = s[0] == '-' ? 1 : 0, epos = s.find('E');
    std::string digits = s.substr(start, 1) + s.substr(start + 2, epos - start - 2);
    long exponent = std::stol(s.substr(epos + 1));
    if (digits.size() < 2) continue;
    std::string shorter = digits.substr(0, digits.size() - 1);
    mpz_t z;
    mpz_init_set_str(z, shorter.c_str(), 10);
    // Cutting the last digit and then adding one gives the two candidates that enclose x. For
    // 1.25E3 they are 12e2 and 13e2, the exponent being 3 - 2 + 1. Rounding is monotone, so if
    // neither reads back as x, no other string of that length does; still shorter ones are
    // covered, since they can be padded with zeros.
    for (int up = 0; up < 2; up++) {
      if (up) mpz_add_ui(z, z, 1);
      char *zs = mpz_get_str(nullptr, 10, z);
      std::string cand = (start ? "-" : "") + std::string(zs) + "e" +
                         std::to_string(exponent - static_cast<long>(shorter.size()) + 1);
      void (*release)(void *, size_t);
      mp_get_memory_functions(nullptr, nullptr, &release);
      release(zs, std::strlen(zs) + 1);
      if (same<K>(mpfr_read<K>(cand), x) && bad++ < 5)
        ADD_FAILURE() << "kind " << K::kind << " " << s << " is not shortest: " << cand;
    }
    mpz_clear(z);
  }
  EXPECT_EQ(bad, 0);
}

TEST_F(RealsVsMpfr, DecimalOutputIsShortestAndReadsBack) {
  check_decimal_output<K4>(this);
  check_decimal_output<K8>(this);
  check_decimal_output<K10>(this);
}

// ---------------------------------------------------------------------------
// Elementary functions: within one ulp of MPFR everywhere, and the share
// not correctly rounded is printed.
// ---------------------------------------------------------------------------

struct Tally {
  // inexact counts each result that differs from MPFR's, and far the part of those that is not
  // even a direct neighbour. Only far makes a test fail.
  int total = 0, inexact = 0, far = 0;
};

template <class K>
void tally(Tally *t, const char *name, typename K::T x, typename K::T y, typename K::T got,
           typename K::T want) {
  using T = typename K::T;
  t->total++;
  if (same<K>(got, want)) return;
  t->inexact++;
  // The neighbour allowance holds only for a finite expected value; if MPFR gives an infinity or a
  // NaN, every difference counts as far.
  bool near = std::isfinite(want) &&
              (same<K>(got, std::nextafter(want, std::numeric_limits<T>::infinity())) ||
               same<K>(got, std::nextafter(want, -std::numeric_limits<T>::infinity())));
  if (!near && t->far++ < 5)
    ADD_FAILURE() << name << " kind " << K::kind << " (" << show<K>(x) << ", " << show<K>(y)
                  << "): got " << show<K>(got) << ", expected " << show<K>(want);
}

template <class K>
void check_elementary(RealsVsMpfr *t, int count) {
  using T = typename K::T;
  const double ln2 = 0.6931471805599453;
  // Reaches slightly past the arguments where exp overflows or underflows to zero. With emax 1024
  // and 53 bits it is about 761, while exp overflows near 710 and vanishes near -745.
  double exp_span = (K::emax + K::prec) * ln2 * 1.02;
  auto any = [&]() { return t->template random_image<K>(); };
  auto in = [&](double lo, double hi) { return static_cast<T>(t->uniform(lo, hi)); };
  // The magnitude runs from about 5e-13 up to about 1e6, so arguments built from it also fall
  // outside the domain of log, asin and acos.
  auto small = [&]() { return t->template random_ordinary<K>(30) * T(1e-3); };
  struct Unary {
    const char *name;
    bignum (*ours)(bignum);
    mpfr1 theirs;
    std::function<T(int)> arg;
  };
  // Cycles through three argument sources by i. The result copies the three functions, as it
  // outlives this call, but the sources themselves capture locals of check_elementary by reference
  // and must not be used after it returns.
  auto mix = [&](std::function<T()> a, std::function<T()> b, std::function<T()> c) {
    return [=](int i) { return i % 3 == 0 ? a() : i % 3 == 1 ? b() : c(); };
  };
  auto positive = [&]() { return std::fabs(any()); };
  std::vector<Unary> unary = {
      {"exp", bg_exponential, [](mpfr_ptr r, mpfr_srcptr a, mpfr_rnd_t d) { return mpfr_exp(r, a, d); },
       mix([&] { return in(-exp_span, exp_span); }, small, [&] { return in(-3, 3); })},
      {"log", bg_ln, [](mpfr_ptr r, mpfr_srcptr a, mpfr_rnd_t d) { return mpfr_log(r, a, d); },
       mix(positive, [&] { return in(0.5, 2); }, [&] { return T(1) + small(); })},
      {"log10", bg_log, [](mpfr_ptr r, mpfr_srcptr a, mpfr_rnd_t d) { return mpfr_log10(r, a, d); },
       mix(positive, [&] { return in(0.5, 2); }, [&] { return T(1) + small(); })},
      {"sin", bg_sine, [](mpfr_ptr r, mpfr_srcptr a, mpfr_rnd_t d) { return mpfr_sin(r, a, d); },
       mix(any, [&] { return in(-10, 10); }, small)},
      {"cos", bg_cosine, [](mpfr_ptr r, mpfr_srcptr a, mpfr_rnd_t d) { return mpfr_cos(r, a, d); },
       mix(any, [&] { return in(-10, 10); }, small)},
      {"tan", bg_tangent, [](mpfr_ptr r, mpfr_srcptr a, mpfr_rnd_t d) { return mpfr_tan(r, a, d); },
       mix(any, [&] { return in(-10, 10); }, small)},
      {"asin", bg_arcsine, [](mpfr_ptr r, mpfr_srcptr a, mpfr_rnd_t d) { return mpfr_asin(r, a, d); },
       mix([&] { return in(-1, 1); }, small, [&] { return T(1) - std::fabs(small()); })},
      {"acos", bg_arccosine, [](mpfr_ptr r, mpfr_srcptr a, mpfr_rnd_t d) { return mpfr_acos(r, a, d); },
       mix([&] { return in(-1, 1); }, small, [&] { return std::fabs(small()) - T(1); })},
      {"atan", bg_arctangent, [](mpfr_ptr r, mpfr_srcptr a, mpfr_rnd_t d) { return mpfr_atan(r, a, d); },
       mix(any, [&] { return in(-4, 4); }, small)},
      {"sinh", bg_hyperbolic_sine, [](mpfr_ptr r, mpfr_srcptr a, mpfr_rnd_t d) { return mpfr_sinh(r, a, d); },
       mix([&] { return in(-exp_span, exp_span); }, small, [&] { return in(-3, 3); })},
      {"cosh", bg_hyperbolic_cosine, [](mpfr_ptr r, mpfr_srcptr a, mpfr_rnd_t d) { return mpfr_cosh(r, a, d); },
       mix([&] { return in(-exp_span, exp_span); }, small, [&] { return in(-3, 3); })},
      {"tanh", bg_hyperbolic_tangent, [](mpfr_ptr r, mpfr_srcptr a, mpfr_rnd_t d) { return mpfr_tanh(r, a, d); },
       mix(any, small, [&] { return in(-30, 30); })},
  };
  // Sums only the counts for the closing statistics; the verdict is taken for each function from
  // its own far count.
  Tally all;
  for (auto &f : unary) {
    Tally one;
    std::vector<T> args = t->template hard_cases<K>();
    for (int i = 0; i < count; i++) args.push_back(f.arg(i));
    for (T x : args) {
      if (x == 0 && (f.ours == bg_ln || f.ours == bg_log)) continue;  // NaN here, -Inf there
      T got = from_zor<K>(f.ours(to_zor<K>(x)));
      tally<K>(&one, f.name, x, 0, got, ref1<K>(f.theirs, x));
    }
    EXPECT_EQ(one.far, 0) << f.name << " kind " << K::kind;
    std::printf("  %-6s kind %2d: %5d arguments, %d not correctly rounded\n", f.name, K::kind,
                one.total, one.inexact);
    all.total += one.total;
    all.inexact += one.inexact;
  }
  struct Binary {
    const char *name;
    bignum (*ours)(bignum, bignum);
    mpfr2 theirs;
  } binary[] = {
      {"atan2", bg_arctangent2,
       [](mpfr_ptr r, mpfr_srcptr a, mpfr_srcptr b, mpfr_rnd_t d) { return mpfr_atan2(r, a, b, d); }},
      {"**", bg_power,
       [](mpfr_ptr r, mpfr_srcptr a, mpfr_srcptr b, mpfr_rnd_t d) { return mpfr_pow(r, a, b, d); }}};
  for (auto &f : binary) {
    Tally one;
    for (int i = 0; i < count; i++) {
      T x, y;
      if (f.ours == bg_arctangent2) {
        // The different moduli for x and y bring together all four combinations of random images
        // and moderate values.
        x = i % 2 ? any() : in(-5, 5);
        y = i % 3 ? any() : in(-5, 5);
      } else {
        switch (i % 4) {
          case 0: x = in(0, 10); y = in(-50, 50); break;
          case 1: x = positive(); y = in(-2, 2); break;
          // A negative base has a real power only for an integral exponent, so y is a whole number
          // from -20 to 20 here.
          case 2: x = in(-10, 10); y = T(static_cast<int>(t->rng() % 41) - 20); break;
          default: x = T(1) + small(); y = any(); break;
        }
        // MPFR defines some powers with a NaN operand, such as 1 ** NaN = 1, so NaN operands are
        // not compared for this function; skipped pairs do not enter the total either.
        if (std::isnan(x) || std::isnan(y)) continue;
      }
      T got = from_zor<K>(f.ours(to_zor<K>(x), to_zor<K>(y)));
      tally<K>(&one, f.name, x, y, got, ref2<K>(f.theirs, x, y));
    }
    EXPECT_EQ(one.far, 0) << f.name << " kind " << K::kind;
    // The share of results not correctly rounded is printed for information and does not affect
    // the outcome.
    std::printf("  %-6s kind %2d: %5d arguments, %d not correctly rounded\n", f.name, K::kind,
                one.total, one.inexact);
    all.total += one.total;
    all.inexact += one.inexact;
  }
  std::printf("kind %d: %d of %d results (%.4f%%) not correctly rounded\n", K::kind, all.inexact,
              all.total, 100.0 * all.inexact / all.total);
}

TEST_F(RealsVsMpfr, ElementaryFunctionsWithinOneUlp) {
  check_elementary<K4>(this, 600);
  check_elementary<K8>(this, 600);
  check_elementary<K10>(this, 300);
}

}  // namespace
