// Real and complex folding against MPFR, in kinds 4, 8 and 10 (precision
// 24, 53 and 64 with each format's exponent range and subnormals).  A
// single rounded operation (+, -, *, / and ** on reals, the conversions) is
// compared with the MPFR result; the complex operators, which round step
// by step, are compared with the same steps done one by one in MPFR.

#include <gmp.h>
#include <mpfr.h>

#include <cmath>
#include <random>

#include "arith_fixture.h"
#include "mpfr_formats.h"

namespace {

// The step-by-step complex arithmetic, each step one MPFR rounding.
template <class K>
struct Cx {
  using T = typename K::T;
  T re, im;
  static T add(T x, T y) { return ref2<K>(mpfr_add, x, y); }
  static T sub(T x, T y) { return ref2<K>(mpfr_sub, x, y); }
  static T mul(T x, T y) { return ref2<K>(mpfr_mul, x, y); }
  static T div(T x, T y) { return ref2<K>(mpfr_div, x, y); }
  // Four products, one difference and one sum, each rounded on its own. A fused multiply-add or
  // another order of steps could change the last bit, so this order is part of the expected
  // result.
  Cx times(Cx z) const { return {sub(mul(re, z.re), mul(im, z.im)), add(mul(re, z.im), mul(im, z.re))}; }
  Cx over(Cx z) const {
    T a = re, b = im, c = z.re, d = z.im;
    // Smith's method: r is the smaller part over the larger, so its size is at most 1 and c*c +
    // d*d, which could overflow, is never formed. Equal sizes take the second branch. For
    // (1,2)/(3,4) that branch has r = 0.75 and den = 3*0.75 + 4 = 6.25, giving 2.75/6.25 = 0.44
    // and 0.5/6.25 = 0.08.
    if (std::fabs(c) > std::fabs(d)) {
      T r = div(d, c), den = add(c, mul(r, d));
      return {div(add(a, mul(r, b)), den), div(sub(b, mul(r, a)), den)};
    }
    T r = div(c, d), den = add(mul(c, r), d);
    return {div(add(mul(a, r), b), den), div(sub(mul(b, r), a), den)};
  }
  // Uses the same scaling as over(), but with the numerator 1 already worked in, so it takes fewer
  // rounded steps than dividing (1,0) by the value. For (1,2): r = 0.5, den = 2.5, result (0.2,
  // -0.4).
  Cx reciprocal() const {
    T a = re, b = im;
    if (std::fabs(a) > std::fabs(b)) {
      T r = div(b, a), den = add(a, mul(b, r));
      return {div(1, den), div(-r, den)};
    }
    T r = div(a, b), den = add(mul(a, r), b);
    return {div(r, den), div(-1, den)};
  }
  Cx power(long long e) const {
    Cx result{1, 0}, z = *this;
    // The negation is done on the unsigned value, so the most negative exponent has a defined
    // magnitude too.
    unsigned long long n = e < 0 ? -static_cast<unsigned long long>(e) : e;
    while (n != 0) {
      // Binary powering from the lowest bit. For e = 5 the result takes z, skips z**2 and takes
      // z**4. The first product, with (1,0), goes through times() and its roundings like the
      // others.
      if (n & 1) result = result.times(z);
      n >>= 1;
      // Leaving here avoids one more squaring whose value nothing would use.
      if (n == 0) break;
      z = z.times(z);
    }
    // The power is formed first and inverted last; inverting the base first would round
    // differently.
    return e < 0 ? result.reciprocal() : result;
  }
};

template <class K>
class RealFolding : public ArithTest {
 public:
  using T = typename K::T;
  // The seed is fixed for each kind, and each test gets a new fixture, so a failing case comes up
  // again on the next run.
  std::mt19937_64 rng{K::kind * 1000 + 3};

  T random_value() {
    // One value in 16 is zero and one in 16 has an exponent from the whole range of the format,
    // which brings in overflow and underflow. The others have exponents from -30 to 29, so that
    // sums and differences of two operands still interact.
    int shape = static_cast<int>(rng() % 16);
    T m = static_cast<T>(static_cast<long double>(rng()) / 18446744073709551616.0L);
    if (shape == 0) return 0;
    int span = shape == 1 ? static_cast<int>(K::emax - K::emin) : 60;
    int exp = static_cast<int>(rng() % span) - span / 2;
    // Replaces the exponent drawn above with one from emin to emax - 1.
    if (shape == 1) exp = static_cast<int>(K::emin) + static_cast<int>(rng() % (K::emax - K::emin));
    T v = std::ldexp(m + static_cast<T>(0.5), exp);
    return (rng() & 1) ? -v : v;
  }

  zor_expr *constant(T v) {
    // The buffer is cleared first, so bytes past K::bytes are zero and not leftovers from the
    // stack.
    unsigned char mem[16] = {};
    std::memcpy(mem, &v, K::bytes);
    return real(mem, K::kind);
  }
  zor_expr *complex(T re, T im) {
    zor_expr *a = constant(re), *b = constant(im);
    zor_expr *c = zor_convert_complex(a, b, K::kind);
    // The complex constant does not take over its parts, so they are released here.
    zor_free_expr(a);
    zor_free_expr(b);
    return c;
  }
  static T native(bignum x) {
    // A result in another format would be packed with the wrong layout, so the format is checked
    // before the bytes are read.
    EXPECT_EQ(x->ff, zor_get_ff(K::kind));
    unsigned char mem[16] = {};
    zor_pack_real(x, mem);
    T v{};
    std::memcpy(&v, mem, K::bytes);
    return v;
  }

  // Folds op on constants, silencing the arithmetic warnings.
  template <typename F>
  zor_expr *fold(F f) {
    zor_expr *r = nullptr;
    diagnostics([&] { r = f(); });
    EXPECT_EQ(r->type, EXPR_CONSTANT);
    return r;
  }

  void single_operations() {
    struct op {
      const char *name;
      zor_expr *(*fold)(zor_expr *, zor_expr *);
      mpfr2 ref;
    };
    const op ops[] = {{"+", zor_add, mpfr_add},
                      {"-", zor_subtract, mpfr_sub},
                      {"*", zor_multiply, mpfr_mul},
                      {"/", zor_divide, mpfr_div},
                      {"**", zor_power, mpfr_pow}};
    for (const op &o : ops)
      for (int i = 0; i < 400; i++) {
        T x = random_value(), y = random_value();
        // A negative base with a fractional exponent has no real result, so the base is made
        // non-negative. Scaling y down by up to 2**39 keeps many powers finite and away from 1;
        // with exponents near 2**29 nearly all would overflow or vanish.
        if (o.fold == zor_power) {
          x = std::fabs(x);
          y = std::ldexp(y, -static_cast<int>(rng() % 40));
        }
        zor_expr *r = fold([&] { return o.fold(constant(x), constant(y)); });
        EXPECT_EQ(r->ts.kind, K::kind);
        T got = native(r->value.real), want = ref2<K>(o.ref, x, y);
        EXPECT_TRUE(same<K>(got, want)) << x << " " << o.name << " " << y << " = " << got
                                        << ", MPFR " << want;
        zor_free_expr(r);
      }
  }

  void complex_operations() {
    for (int i = 0; i < 300; i++) {
      Cx<K> a{random_value(), random_value()}, b{random_value(), random_value()};
      zor_expr *r = fold([&] { return zor_multiply(complex(a.re, a.im), complex(b.re, b.im)); });
      Cx<K> want = a.times(b);
      EXPECT_TRUE(same<K>(native(r->value.complex.r), want.re) &&
                  same<K>(native(r->value.complex.i), want.im))
          << "(" << a.re << "," << a.im << ")*(" << b.re << "," << b.im << ")";
      zor_free_expr(r);

      r = fold([&] { return zor_divide(complex(a.re, a.im), complex(b.re, b.im)); });
      want = a.over(b);
      EXPECT_TRUE(same<K>(native(r->value.complex.r), want.re) &&
                  same<K>(native(r->value.complex.i), want.im))
          << "(" << a.re << "," << a.im << ")/(" << b.re << "," << b.im << ")";
      zor_free_expr(r);

      long long e = static_cast<long long>(rng() % 41) - 20;
      // The two scalings together multiply each part by 1, 1/2 or 1/4, chosen separately for the
      // two parts.
      Cx<K> z{std::ldexp(a.re, -40), std::ldexp(a.im, -40)};
      z.re = std::ldexp(z.re, 40 - static_cast<int>(rng() % 3));
      z.im = std::ldexp(z.im, 40 - static_cast<int>(rng() % 3));
      r = fold([&] { return zor_power(complex(z.re, z.im), integer(e, 4)); });
      want = z.power(e);
      EXPECT_TRUE(same<K>(native(r->value.complex.r), want.re) &&
                  same<K>(native(r->value.complex.i), want.im))
          << "(" << z.re << "," << z.im << ")**" << e;
      zor_free_expr(r);
    }
  }

  void conversions() {
    for (int i = 0; i < 200; i++) {
      T x = random_value();
      // To every other real kind, one rounding each.
      auto check_to = [&](auto target) {
        using KT = decltype(target);
        zor_expr *c = constant(x);
        zor_expr *r = fold([&] { return zor_real2real(c, KT::kind); });
        mpfr_t exact;
        // 64 bits hold a value of any of the three kinds, so this copy is exact and the one
        // rounding happens in the set below.
        mpfr_init2(exact, 64);
        mpfr_set_ld(exact, x, MPFR_RNDN);
        typename KT::T want;
        {
          // finish() is given the ternary value of mpfr_set, which tells in which direction that
          // step rounded.
          Ref<KT> m;
          want = m.finish(mpfr_set(m.r, exact, MPFR_RNDN));
        }
        mpfr_clear(exact);
        unsigned char mem[16] = {};
        zor_pack_real(r->value.real, mem);
        typename KT::T got{};
        std::memcpy(&got, mem, KT::bytes);
        EXPECT_TRUE(same<KT>(got, want)) << x << " to kind " << KT::kind;
        zor_free_expr(c);
        zor_free_expr(r);
      };
      // The source's own kind is among the targets; there the expected value is x itself.
      check_to(K4{});
      check_to(K8{});
      check_to(K10{});

      // To every integer kind: truncation, and warning 131 out of range.
      for (int ik : {1, 2, 4, 8}) {
        zor_expr *c = constant(x);
        zor_expr *r = nullptr;
        // fold() would throw the warnings away, and here they are part of the result.
        std::vector<int> d = diagnostics([&] { r = zor_real2int(c, ik); });
        mpz_t z, lo, hi;
        mpz_inits(z, lo, hi, nullptr);
        mpfr_t f;
        mpfr_init2(f, 64);
        mpfr_set_ld(f, x, MPFR_RNDN);
        // Truncation comes before the range test: -128.9 becomes -128, which still fits kind 1 and
        // gives no warning.
        mpfr_get_z(z, f, MPFR_RNDZ);
        mpz_ui_pow_ui(hi, 2, 8 * ik - 1);
        mpz_neg(lo, hi);
        mpz_sub_ui(hi, hi, 1);
        bool out = mpz_cmp(z, lo) < 0 || mpz_cmp(z, hi) > 0;
        char *s = mpz_get_str(nullptr, 10, z);
        // An out-of-range value is compared only while it has at most 16*ik bits, thus below
        // 2**(16*ik); for larger ones just the warning is checked.
        if (!out || mpz_sizeinbase(z, 2) <= static_cast<size_t>(16 * ik)) {
          EXPECT_EQ(value(r), s) << x;
        }
        EXPECT_EQ(d, out ? std::vector<int>{131} : std::vector<int>{}) << x << " to INTEGER(" << ik << ")";
        // mpz_get_str allocated the text with GMP's current allocator, so it must go back through
        // GMP's own release function, with its full size.
        void (*release)(void *, size_t);
        mp_get_memory_functions(nullptr, nullptr, &release);
        release(s, strlen(s) + 1);
        mpfr_clear(f);
        mpz_clears(z, lo, hi, nullptr);
        zor_free_expr(c);
        zor_free_expr(r);
      }

      // From INTEGER(8): one rounding.
      long long n = static_cast<long long>(rng());
      zor_expr *c = integer(n, 8);
      zor_expr *r = fold([&] { return zor_int2real(c, K::kind); });
      mpfr_t exact;
      mpfr_init2(exact, 64);
      mpfr_set_si(exact, static_cast<long>(n), MPFR_RNDN);  // long is 64 bits here
      T want;
      {
        Ref<K> m;
        want = m.finish(mpfr_set(m.r, exact, MPFR_RNDN));
      }
      mpfr_clear(exact);
      EXPECT_TRUE(same<K>(native(r->value.real), want)) << n;
      zor_free_expr(c);
      zor_free_expr(r);
    }
  }
};

using Kinds = ::testing::Types<K4, K8, K10>;
TYPED_TEST_SUITE(RealFolding, Kinds);

// The fixture is a dependent base class here, so its members are reached through this->.
TYPED_TEST(RealFolding, SingleOperationsMatchMpfr) { this->single_operations(); }
TYPED_TEST(RealFolding, ComplexOperatorsMatchTheirSteps) { this->complex_operations(); }
TYPED_TEST(RealFolding, ConversionsMatchMpfr) { this->conversions(); }

class ComplexRules : public RealFolding<K4> {};

TEST_F(ComplexRules, ComparisonsAndTypes) {
  // Takes over the expression: it reads the value and frees the node.
  auto logical_value = [&](zor_expr *e) {
    EXPECT_EQ(e->type, EXPR_CONSTANT);
    int v = e->value.logical;
    zor_free_expr(e);
    return v;
  };
  EXPECT_EQ(logical_value(zor_ne(complex(1, 0), complex(2, 0))), 1);
  EXPECT_EQ(logical_value(zor_eq(complex(1, 2), complex(1, 2))), 1);
  EXPECT_EQ(logical_value(zor_eq(complex(1, 2), complex(1, 3))), 0);
  EXPECT_EQ(logical_value(zor_eq(constant(NAN), constant(NAN))), 0);
  EXPECT_EQ(logical_value(zor_lt(constant(1), integer("2", 4))), 1);

  // Ordering complex values is not folded.
  zor_expr *r = zor_gt(complex(1, 1), complex(0, 0));
  // The operator node still owns both operands, and freeing it releases them.
  EXPECT_EQ(r->type, EXPR_OP);
  EXPECT_EQ(r->ts.type, BT_LOGICAL);
  zor_free_expr(r);

  // 2 ** 0.5: the base becomes REAL and the power folds.
  r = zor_power(integer("2", 4), constant(0.5f));
  ASSERT_EQ(r->type, EXPR_CONSTANT);
  EXPECT_EQ(r->ts.type, BT_REAL);
  EXPECT_TRUE(same<K4>(native(r->value.real), ref2<K4>(mpfr_pow, 2.0f, 0.5f)));
  zor_free_expr(r);

  // A complex exponent is not folded.
  r = zor_power(constant(2), complex(1, 0));
  EXPECT_EQ(r->type, EXPR_OP);
  zor_free_expr(r);

  // Mixed REAL(4) and COMPLEX(8) operands: COMPLEX(8).
  zor_expr *c8 = nullptr;
  // complex() of this fixture makes kind 4 values, so the kind 8 operand is put together by hand.
  unsigned char mem[16] = {};
  double one = 1.0;
  std::memcpy(mem, &one, 8);
  zor_expr *re8 = real(mem, 8), *im8 = real(mem, 8);
  c8 = zor_convert_complex(re8, im8, 8);
  zor_free_expr(re8);
  zor_free_expr(im8);
  r = zor_add(constant(0.5f), c8);
  ASSERT_EQ(r->type, EXPR_CONSTANT);
  EXPECT_EQ(r->ts.type, BT_COMPLEX);
  EXPECT_EQ(r->ts.kind, 8);
  zor_free_expr(r);

  // Integer zero power of every base type is one.
  r = zor_power(complex(0, 0), integer("0", 4));
  EXPECT_EQ(native(r->value.complex.r), 1.0f);
  EXPECT_EQ(native(r->value.complex.i), 0.0f);
  zor_free_expr(r);
}

}  // namespace
