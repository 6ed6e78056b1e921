// Folding of the intrinsic operators on constants: INTEGER expressions of
// every kind against GMP with the overflow warning, the division and power
// edge cases, bounded work for huge powers and overflow chains, character
// and logical operators, complex comparisons, constant array operands, and
// conversions between every pair of integer kinds.

#include <gmp.h>

#include <functional>
#include <random>

#include "arith_fixture.h"
#include "work_count.h"

namespace {

struct Mpz {
  mpz_t v;
  Mpz() { mpz_init(v); }
  explicit Mpz(const std::string &s) { mpz_init_set_str(v, s.c_str(), 10); }
  // Copies own their digits. A memberwise copy would share them, and both destructors would clear
  // the same memory.
  Mpz(const Mpz &o) { mpz_init_set(v, o.v); }
  Mpz &operator=(const Mpz &o) {
    mpz_set(v, o.v);
    return *this;
  }
  ~Mpz() { mpz_clear(v); }
  std::string str() const {
    char *s = mpz_get_str(nullptr, 10, v);
    std::string r = s;
    void (*release)(void *, size_t);
    mp_get_memory_functions(nullptr, nullptr, &release);
    release(s, strlen(s) + 1);
    return r;
  }
};

class IntegerFolding : public ArithTest {
 protected:
  std::mt19937_64 rng{7};

  int bits(int kind) { return 8 * kind; }

  // Out of the kind's range.
  bool out(const Mpz &x, int kind) {
    // The low bound is taken before 1 is subtracted from the high one. Kind 1: hi = 128, lo =
    // -128, then hi = 127.
    Mpz lo, hi;
    mpz_ui_pow_ui(hi.v, 2, bits(kind) - 1);
    mpz_neg(lo.v, hi.v);
    mpz_sub_ui(hi.v, hi.v, 1);
    return mpz_cmp(x.v, lo.v) < 0 || mpz_cmp(x.v, hi.v) > 0;
  }

  // The bound kept after an overflow: |x| >= 2^(2*bits) becomes +-2^(2*bits).
  void bound(Mpz &x, int kind, bool &warned) {
    // Mirrors what folding does to a result. Kind 1: 100*100 = 10000 is out of range but below
    // 65536, so it stays exact with a warning; 300*300 = 90000 becomes 65536. The flag is set here
    // and not cleared, so it tells whether any step of the expression overflowed.
    if (!out(x, kind)) return;
    warned = true;
    Mpz b;
    mpz_ui_pow_ui(b.v, 2, 2 * bits(kind));
    if (mpz_cmpabs(x.v, b.v) >= 0) {
      if (mpz_sgn(x.v) < 0) mpz_neg(b.v, b.v);
      x = b;
    }
  }

  Mpz literal(int kind) {
    std::uniform_int_distribution<int> pick(0, 3);
    Mpz x;
    // One literal in four has 3 bits, 0 to 7 before the sign, so that zeros, units and small
    // divisors come up often. The others fill bits - 1 bits, so a literal is in range but never
    // the most negative value: kind 1 gives -127 to 127.
    int width = pick(rng) == 0 ? 3 : bits(kind) - 1;
    // The width is at least 3, so the shift count is at most 61 and the shift is defined.
    mpz_set_ui(x.v, rng() >> (64 - width));
    if (rng() & 1) mpz_neg(x.v, x.v);
    return x;
  }

  // A random expression folded as it is built; `ref` is its exact value.
  zor_expr *build(int depth, int kind, Mpz &ref, bool &warned) {
    std::uniform_int_distribution<int> pick(0, 6);
    // 0 is a literal, 1 to 4 are the binary operators, 5 is unary minus and 6 is a power. Depth 0
    // forces a literal and ends the recursion.
    int what = depth == 0 ? 0 : pick(rng);
    if (what == 0) {
      ref = literal(kind);
      return integer(ref.str().c_str(), kind);
    }
    Mpz a, b;
    // The operands' reference values come back already bounded, just as the folded operands are,
    // so the reference follows the folding step by step and not the unbounded mathematical value.
    // The operator called below takes over x, which must not be freed here.
    zor_expr *x = build(depth - 1, kind, a, warned);
    if (what == 5) {  // unary minus
      mpz_neg(ref.v, a.v);
      bound(ref, kind, warned);
      return zor_uminus(x);
    }
    if (what == 6) {  // power with a small exponent
      long e = static_cast<long>(rng() % 10) - 3;
      // Zero to a negative power reports a division by zero, code 133, while the caller accepts
      // just 131; the exponent is made positive to avoid it.
      if (mpz_sgn(a.v) == 0 && e < 0) e = -e;
      if (e == 0) {
        mpz_set_ui(ref.v, 1);
      } else if (e < 0) {
        // Integer division truncates, so a base other than 1 or -1 gives 0: 2**-1 is 0. For -1 the
        // parity decides: (-1)**-3 is -1 and (-1)**-2 is 1. A zero base cannot get here, as its
        // exponent was turned positive.
        mpz_set_si(ref.v, mpz_cmpabs_ui(a.v, 1) != 0 ? 0 : (mpz_sgn(a.v) < 0 && (e & 1)) ? -1 : 1);
      } else {
        mpz_pow_ui(ref.v, a.v, e);
      }
      if (mpz_sgn(a.v) != 0) bound(ref, kind, warned);
      return zor_power(x, integer(e, kind));
    }
    zor_expr *y = build(depth - 1, kind, b, warned);
    switch (what) {
      case 1:
        mpz_add(ref.v, a.v, b.v);
        bound(ref, kind, warned);
        return zor_add(x, y);
      case 2:
        mpz_sub(ref.v, a.v, b.v);
        bound(ref, kind, warned);
        return zor_subtract(x, y);
      case 3:
        mpz_mul(ref.v, a.v, b.v);
        bound(ref, kind, warned);
        return zor_multiply(x, y);
      default:
        // A divisor that came out as zero turns the division into an addition. No bound() is
        // needed: the sum is a itself, which was bounded when it was built.
        if (mpz_sgn(b.v) == 0) {
          mpz_add(ref.v, a.v, b.v);
          return zor_add(x, y);
        }
        // Rounds toward zero, as the folding does: -7/2 is -3.
        mpz_tdiv_q(ref.v, a.v, b.v);
        bound(ref, kind, warned);
        return zor_divide(x, y);
    }
  }
};

TEST_F(IntegerFolding, RandomExpressionsOfEveryKindMatchGmp) {
  int overflowed = 0, clean = 0;
  for (int kind : {1, 2, 4, 8}) {
    for (int i = 0; i < 300; i++) {
      Mpz ref;
      bool warned = false;
      zor_expr *r = nullptr;
      // Depths run from 1 to 4. The whole build is inside the capture because each operator folds,
      // and may warn, at the moment it is called.
      std::vector<int> d = diagnostics([&] { r = build(1 + i % 4, kind, ref, warned); });
      ASSERT_EQ(r->type, EXPR_CONSTANT);
      EXPECT_EQ(r->ts.type, BT_INTEGER);
      EXPECT_EQ(r->ts.kind, kind);
      EXPECT_EQ(value(r), ref.str()) << "kind " << kind << " case " << i;
      bool any131 = false;
      for (int w : d) {
        EXPECT_EQ(w, 131);
        // Only the presence of a warning is compared with the model, not the count, since several
        // steps of one expression can overflow.
        any131 |= w == 131;
      }
      EXPECT_EQ(any131, warned) << "kind " << kind << " case " << i << " value " << ref.str();
      // This is not the same as the warned flag: a step can overflow and a later division bring
      // the value back into range.
      EXPECT_EQ(zor_range_check(r), out(ref, kind) ? 1 : 0);
      (warned ? overflowed : clean)++;
      zor_free_expr(r);
    }
  }
  // Both sides must be well covered; without these limits a change to the generator could leave
  // the overflow path untested and the test would still pass.
  EXPECT_GT(overflowed, 100);
  EXPECT_GT(clean, 100);
}

struct EdgeCase {
  const char *name;
  // A function and not a finished expression, because folding happens on construction and must run
  // while diagnostics are captured.
  std::function<zor_expr *(ArithTest &)> build;
  const char *value;
  std::vector<int> warnings;
};

class Edges : public ArithTest {};

TEST_F(Edges, DivisionAndPowerRules) {
  auto i4 = [](ArithTest &t, const char *s) { return t.ArithTest::integer(s, 4); };
  // Division by zero gives the largest value with the sign of the dividend, so -7/0 is -2147483647
  // and not the minimum, and 0/0 counts as positive. Overflowing results just past the range, such
  // as 2147483648, stay exact. In the last case the result 1 fits, yet the oversized base still
  // brings the warning.
  const EdgeCase cases[] = {
      {"7/0", [&](ArithTest &t) { return zor_divide(i4(t, "7"), i4(t, "0")); }, "2147483647", {133}},
      {"-7/0", [&](ArithTest &t) { return zor_divide(i4(t, "-7"), i4(t, "0")); }, "-2147483647", {133}},
      {"0/0", [&](ArithTest &t) { return zor_divide(i4(t, "0"), i4(t, "0")); }, "2147483647", {133}},
      {"-7/2", [&](ArithTest &t) { return zor_divide(i4(t, "-7"), i4(t, "2")); }, "-3", {}},
      {"0**-1", [&](ArithTest &t) { return zor_power(i4(t, "0"), i4(t, "-1")); }, "2147483647", {133}},
      {"0**0", [&](ArithTest &t) { return zor_power(i4(t, "0"), i4(t, "0")); }, "1", {}},
      {"2**-1", [&](ArithTest &t) { return zor_power(i4(t, "2"), i4(t, "-1")); }, "0", {}},
      {"(-1)**-3", [&](ArithTest &t) { return zor_power(i4(t, "-1"), i4(t, "-3")); }, "-1", {}},
      {"(-1)**-4", [&](ArithTest &t) { return zor_power(i4(t, "-1"), i4(t, "-4")); }, "1", {}},
      {"1**-7", [&](ArithTest &t) { return zor_power(i4(t, "1"), i4(t, "-7")); }, "1", {}},
      {"0**5", [&](ArithTest &t) { return zor_power(i4(t, "0"), i4(t, "5")); }, "0", {}},
      {"(-2)**31", [&](ArithTest &t) { return zor_power(i4(t, "-2"), i4(t, "31")); }, "-2147483648", {}},
      {"2**31", [&](ArithTest &t) { return zor_power(i4(t, "2"), i4(t, "31")); }, "2147483648", {131}},
      {"huge+1", [&](ArithTest &t) { return zor_add(i4(t, "2147483647"), i4(t, "1")); }, "2147483648", {131}},
      {"-(-huge-1)", [&](ArithTest &t) { return zor_uminus(i4(t, "-2147483648")); }, "2147483648", {131}},
      {"big**0", [&](ArithTest &t) { return zor_power(i4(t, "3000000000"), i4(t, "0")); }, "1", {131}},
  };
  for (const EdgeCase &c : cases) {
    zor_expr *r = nullptr;
    std::vector<int> d = diagnostics([&] { r = c.build(*this); });
    EXPECT_EQ(value(r), c.value) << c.name;
    // Compares the full list, so a repeated or additional warning fails too.
    EXPECT_EQ(d, c.warnings) << c.name;
    zor_free_expr(r);
  }
}

// A huge exponent is squared about as many times as it has bits, and a
// long chain of overflowing products keeps its value at the bound, so the
// numbers made stay few and small.
TEST_F(Edges, HugePowersAndOverflowChainsStaySmall) {
  zor_expr *r = nullptr;
  std::vector<int> d;
  // The exponent is 2**31 - 1, with 31 bits all set: squaring and multiplying takes about 60
  // products, where one product per unit of the exponent would take two billion.
  long made = numbers_made([&] {
    d = diagnostics([&] { r = zor_power(integer("2", 4), integer("2147483647", 4)); });
  });
  EXPECT_LE(made, 100);
  EXPECT_EQ(d, std::vector<int>{131});
  EXPECT_EQ(zor_range_check(r), 1);
  EXPECT_EQ(value(r), Mpz("18446744073709551616").str());  // 2^64: the bound of kind 4
  zor_free_expr(r);

  made = numbers_made([&] {
    d = diagnostics([&] { r = zor_power(integer("3", 8), integer("9223372036854775807", 8)); });
  });
  EXPECT_LE(made, 100);
  EXPECT_EQ(d, std::vector<int>{131});
  EXPECT_EQ(zor_range_check(r), 1);
  // The bound of kind 8 is 2**128, which has 129 bits. bi_bits uses up its argument, so it gets a
  // copy and r keeps its own number.
  EXPECT_LE(bi_bits(big_copy(r->value.integer)), 129);
  zor_free_expr(r);

  made = numbers_made([&] {
    d = diagnostics([&] { r = zor_power(integer("-3", 8), integer("9223372036854775807", 8)); });
  });
  EXPECT_LE(made, 100);
  // The exponent is odd, so the power is negative, and cutting the value to the bound must keep
  // that sign.
  EXPECT_TRUE(bi_is_negative(big_copy(r->value.integer)));
  zor_free_expr(r);

  // 20000 overflowing multiplications: the value stays at the bound, and
  // each product makes a handful of numbers however long the chain.
  made = numbers_made([&] {
    diagnostics([&] {
      r = integer("1073741824", 4);
      // Each product takes over the previous r. The first gives 2**60, the second would give 2**90
      // and is cut to 2**64; from then on the value stays there. The limit below also covers the
      // number made for the literal in each round.
      for (int i = 0; i < 20000; i++) r = zor_multiply(r, integer("1073741824", 4));
    });
  });
  EXPECT_LE(made, 20000 * 5);
  EXPECT_EQ(zor_range_check(r), 1);
  EXPECT_LE(bi_bits(big_copy(r->value.integer)), 65);
  zor_free_expr(r);

  // Real and complex bases with a huge exponent square only 63 times.
  unsigned char one_and_half[4];
  float f = 1.5f;
  memcpy(one_and_half, &f, 4);
  made = numbers_made([&] {
    d = diagnostics([&] { r = zor_power(real(one_and_half, 4), integer("9223372036854775807", 8)); });
  });
  EXPECT_LE(made, 1000);
  EXPECT_EQ(bg_real_type(r->value.real), FF_INFINITY);
  zor_free_expr(r);
}

TEST_F(Edges, IntegerKindConversionsEveryPair) {
  const int kinds[] = {1, 2, 4, 8};
  const char *values[] = {"-9223372036854775808", "-2147483649", "-2147483648", "-32769", "-32768",
                          "-129", "-128", "-1", "0", "127", "128", "255", "32767", "32768",
                          "2147483647", "2147483648", "9223372036854775807"};
  for (int from : kinds)
    for (int to : kinds)
      for (const char *v : values) {
        zor_expr *src = integer(v, from);
        // Read before the conversion, as an out-of-range source brings a warning of its own.
        bool src_out = zor_range_check(src);
        zor_expr *r = nullptr;
        std::vector<int> d = diagnostics([&] { r = zor_int2int(src, to); });
        // Exact, or the overflow bound +-2^(2*bit_size) of the target.
        Mpz want_value(v), limit;
        // 16*to is twice the bit size of the target. For kind 1 the limit is 65536, so -2147483649
        // becomes -65536; for kind 4 it is 2**64 and none of the values reach it.
        mpz_ui_pow_ui(limit.v, 2, 16 * to);
        if (mpz_cmpabs(want_value.v, limit.v) >= 0) {
          if (mpz_sgn(want_value.v) < 0) mpz_neg(limit.v, limit.v);
          want_value = limit;
        }
        EXPECT_EQ(value(r), want_value.str());
        EXPECT_EQ(r->ts.kind, to);
        std::vector<int> want;
        // One warning for the source and one for the result, with the same code. 128 taken from
        // kind 1 to kind 1 gives two, from kind 1 to kind 2 one.
        if (src_out) want.push_back(131);
        if (zor_range_check(r)) want.push_back(131);
        EXPECT_EQ(d, want) << v << " " << from << "->" << to;
        zor_free_expr(src);
        zor_free_expr(r);
      }
}

TEST_F(Edges, TypelessValuesUseTheUnsignedRange) {
  zor_locus w = at(10);
  zor_expr *boz = zor_convert_integer("ffffffff", 4, 16, &w);
  // ffffffff is 4294967295, above the signed maximum of kind 4 but within 32 bits, so the typeless
  // mark lets it pass. 1ffffffff needs 33 bits and fails even so.
  boz->value.integer->typeless = 1;
  EXPECT_EQ(zor_range_check(boz), 0);
  zor_free_expr(boz);
  boz = zor_convert_integer("1ffffffff", 4, 16, &w);
  boz->value.integer->typeless = 1;
  EXPECT_EQ(zor_range_check(boz), 1);
  zor_free_expr(boz);
  zor_expr *plus = zor_convert_integer("+12", 4, 10, &w);
  EXPECT_EQ(value(plus), "12");
  zor_free_expr(plus);
}

TEST_F(Edges, CharacterOperators) {
  auto fold = [&](zor_expr *e) {
    EXPECT_EQ(e->type, EXPR_CONSTANT);
    EXPECT_EQ(e->ts.type, BT_LOGICAL);
    int v = e->value.logical;
    zor_free_expr(e);
    return v;
  };
  // The shorter operand compares as if padded with blanks, so trailing blanks do not matter.
  EXPECT_EQ(fold(zor_eq(string("ab"), string("ab   "))), 1);
  EXPECT_EQ(fold(zor_ne(string("ab"), string("ab   "))), 0);
  EXPECT_EQ(fold(zor_lt(string("ab"), string("b"))), 1);
  EXPECT_EQ(fold(zor_gt(string("ab\t"), string("ab"))), 0);  // tab sorts below the blank
  EXPECT_EQ(fold(zor_ge(string("\xe9"), string("z"))), 1);   // unsigned bytes

  zor_expr *a = string("ab"), *b = string("ab  x");
  // Position 5 decides: the padding blank of a sorts before the x of b.
  EXPECT_EQ(zor_compare_string(a, b, nullptr), -1);
  int table[256];
  // The table gives each byte its place in the collating order. Giving x the place of the blank
  // makes the two strings equal.
  for (int i = 0; i < 256; i++) table[i] = i == 'x' ? ' ' : i;
  EXPECT_EQ(zor_compare_string(a, b, table), 0);
  zor_free_expr(a);
  zor_free_expr(b);

  zor_expr *c = zor_concat(string("ab"), string("cde"));
  ASSERT_EQ(c->type, EXPR_CONSTANT);
  EXPECT_EQ(c->value.character.length, 5);
  EXPECT_STREQ(c->value.character.string, "abcde");
  ASSERT_NE(c->ts.cl, nullptr);
  EXPECT_EQ(value(c->ts.cl->length), "5");
  zor_free_expr(c);
}

TEST_F(Edges, LogicalOperatorsTakeTheLargerKind) {
  zor_expr *r = zor_and(logical(1, 1), logical(1, 4));
  EXPECT_EQ(r->ts.kind, 4);
  EXPECT_EQ(r->value.logical, 1);
  zor_free_expr(r);
  struct row {
    zor_expr *(*op)(zor_expr *, zor_expr *);
    int a, b, result;
  };
  const row rows[] = {{zor_or, 0, 1, 1}, {zor_or, 0, 0, 0}, {zor_eqv, 1, 1, 1},
                      {zor_eqv, 0, 1, 0}, {zor_neqv, 0, 1, 1}, {zor_and, 1, 0, 0}};
  for (const row &x : rows) {
    // The operands have kinds 2 and 8, so a result that simply took the first operand's kind would
    // fail below.
    r = x.op(logical(x.a, 2), logical(x.b, 8));
    EXPECT_EQ(r->value.logical, x.result);
    EXPECT_EQ(r->ts.kind, 8);
    zor_free_expr(r);
  }
  r = zor_not(logical(0, 2));
  EXPECT_EQ(r->value.logical, 1);
  EXPECT_EQ(r->ts.kind, 2);
  zor_free_expr(r);
  // Mismatched operand types are not folded and leave the type unknown.
  r = zor_and(logical(1, 4), integer("1", 4));
  EXPECT_EQ(r->type, EXPR_OP);
  EXPECT_EQ(r->ts.type, BT_UNKNOWN);
  zor_free_expr(r);
}

TEST_F(Edges, ConstantArrayOperands) {
  zor_expr *a = array({integer("1", 4), integer("2", 4), integer("3", 4)});
  a->shape = zor_get_shape(1);
  a->shape[0] = big_permanent(int_to_bi(3));
  // zor_add takes over a, so the pointer is saved first. The result must carry this very shape
  // array and not a copy.
  bignum *shape = a->shape;
  zor_expr *r = zor_add(a, integer("1", 4));
  ASSERT_EQ(r->type, EXPR_ARRAY);
  EXPECT_EQ(r->shape, shape);
  EXPECT_EQ(r->rank, 1);
  std::string got;
  for (zor_constructor *c = zor_constructor_list(r); c != nullptr; c = c->next)
    got += value(c->expr) + " ";
  EXPECT_EQ(got, "2 3 4 ");
  zor_free_expr(r);

  // With the scalar on the left its place must be kept: 10 - 1 and 10 - 2, not the reverse.
  r = zor_subtract(integer("10", 4), array({integer("1", 4), integer("2", 4)}));
  EXPECT_EQ(value(zor_constructor_list(r)->expr), "9");
  EXPECT_EQ(value(zor_constructor_list(r)->next->expr), "8");
  zor_free_expr(r);

  r = zor_multiply(array({integer("2", 4), integer("3", 4)}), array({integer("5", 4), integer("7", 4)}));
  EXPECT_EQ(value(zor_constructor_list(r)->next->expr), "21");
  zor_free_expr(r);

  // A relational operator on a zero-size array gives it back typed LOGICAL.
  zor_expr *empty = array({});
  // With no elements to take a type from, the type is set by hand.
  empty->ts.type = BT_INTEGER;
  empty->ts.kind = 4;
  r = zor_lt(empty, integer("1", 4));
  EXPECT_EQ(r, empty);
  EXPECT_EQ(r->ts.type, BT_LOGICAL);
  EXPECT_EQ(r->ts.kind, 4);
  zor_free_expr(r);

  // Arrays of different sizes: one error, and the operation has no result
  // (both operands are consumed), so that the caller fails with it.
  zor_expr *x = array({integer("1", 4), integer("2", 4), integer("3", 4)});
  zor_expr *y = array({integer("1", 4), integer("2", 4)});
  std::string text;
  // Errors appear in the list as code 0. Both arrays are gone afterwards, so neither is freed
  // here.
  std::vector<int> d = diagnostics([&] { r = zor_eq(x, y); }, &text);
  EXPECT_EQ(d, std::vector<int>{0}) << text;
  EXPECT_EQ(r, nullptr);

  // An empty array does not conform with one that has elements, in either
  // order; two empty arrays do.
  for (bool empty_first : {true, false}) {
    zor_expr *e = array({});
    e->ts.type = BT_INTEGER;
    e->ts.kind = 4;
    zor_expr *full = array({integer("1", 4)});
    d = diagnostics([&] { r = empty_first ? zor_add(e, full) : zor_add(full, e); }, &text);
    EXPECT_EQ(d, std::vector<int>{0}) << text;
    EXPECT_EQ(r, nullptr);
  }
  zor_expr *e1 = array({}), *e2 = array({});
  e1->ts.type = e2->ts.type = BT_INTEGER;
  e1->ts.kind = e2->ts.kind = 4;
  d = diagnostics([&] { r = zor_add(e1, e2); });
  EXPECT_TRUE(d.empty());
  // The first operand itself comes back as the result, so freeing r also disposes of e1, and e2
  // needs no free of its own.
  EXPECT_EQ(r, e1);
  zor_free_expr(r);
}

TEST_F(Edges, OperatorNodesForNonConstants) {
  // A hand-built variable node is enough here: folding needs constants, so the operator looks at
  // its type, kind and rank.
  zor_expr *v = zor_get_expr();
  v->type = EXPR_VARIABLE;
  v->ts.type = BT_REAL;
  v->ts.kind = 8;
  v->rank = 2;
  v->where = at(6);
  zor_expr *r = zor_add(v, integer("1", 4));
  // Fatal on failure, because the operator fields read below are meaningful just for an operator
  // node.
  ASSERT_EQ(r->type, EXPR_OP);
  EXPECT_EQ(r->value.op.operator_, INTRINSIC_PLUS);
  EXPECT_EQ(r->ts.type, BT_REAL);
  EXPECT_EQ(r->ts.kind, 8);
  EXPECT_EQ(r->rank, 2);
  // The integer constant was converted to REAL(8) at once.
  EXPECT_EQ(r->value.op.op2->type, EXPR_CONSTANT);
  EXPECT_EQ(r->value.op.op2->ts.type, BT_REAL);
  EXPECT_EQ(r->value.op.op2->ts.kind, 8);
  zor_free_expr(r);
  // A missing operand is accepted.
  EXPECT_EQ(zor_add(nullptr, integer("1", 4)), nullptr);
  EXPECT_EQ(zor_uminus(nullptr), nullptr);
}

}  // namespace
