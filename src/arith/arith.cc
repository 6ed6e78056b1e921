// Constant arithmetic on expression nodes.
//
// Constants are made here (from literal text or by conversion), their
// INTEGER ranges are checked, and the intrinsic operators are folded when
// their operands are constants or fully expanded constant array
// constructors.  Each operator entry point decides the result type of its
// operation (bringing numeric operands to their common type through the
// expression utilities), then either applies the operator's folding
// function, elementwise over constructors, or builds the operator node.
//
// Every number stored in a node is permanent and owned by that node alone.

#include "arith/arith.h"

#include <cstring>
#include <optional>
#include <string>

#include "tree/tree.h"

// The kind tables must be set up before a constant is made or checked, because int_kind reads
// zor_integer_kinds. The benchmark calls big_initialize first and tears down in the reverse order,
// zor_kinds_done before big_terminate.
void zor_arith_init_1() { zor_kinds_init(); }
void zor_arith_done_1() { zor_kinds_done(); }

// A result number made permanent as a record of its own.
static bignum keep(bignum x) { return big_permanent(big_clone(x)); }

// Looks up the entry that holds the bounds (min, max, umax) and bit_size of an INTEGER kind. The
// reference leads into the shared table, so callers must treat it as read-only. A kind that
// zor_validate_kind rejects is an internal error, not a user error.
static zor_integer_info &int_kind(int kind) {
  int i = zor_validate_kind(BT_INTEGER, kind);
  if (i < 0) zor_internal_error("check_integer_range(): Bad kind");
  return zor_integer_kinds[i];
}

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

zor_expr *zor_constant_result(int type, int kind, const zor_locus *where) {
  // Builds the node without its value: the caller must fill in the member of `value` that fits
  // `type` before the node is used. The position is copied, so `where` need not outlive the call.
  if (where == nullptr) zor_internal_error("zor_constant_result(): bad where");
  // A kind of -1 stands for the default kind of the type. CHARACTER takes kind 1 directly, and
  // types not listed here keep the -1.
  if (kind == -1) {
    switch (type) {
      case BT_INTEGER: kind = zor_default_integer_kind(0); break;
      case BT_LOGICAL: kind = zor_default_logical_kind(); break;
      case BT_CHARACTER: kind = 1; break;
      case BT_REAL:
      case BT_COMPLEX: kind = zor_default_real_kind(1); break;
      default: break;
    }
  }
  zor_expr *e = zor_get_expr();
  e->type = EXPR_CONSTANT;
  e->ts.type = static_cast<bt>(type);
  e->ts.kind = kind;
  e->where = *where;
  return e;
}

// Makes the constant without a range check, so a literal too large for its kind comes back whole
// and the caller has to ask zor_range_check about it.
zor_expr *zor_convert_integer(const char *text, int kind, int radix, const zor_locus *where) {
  zor_expr *e = zor_constant_result(BT_INTEGER, kind, where);
  // A leading plus sign is skipped here, so "+12" is read as "12"; a minus sign is passed on to
  // bi_from_string.
  if (*text == '+') text++;
  e->value.integer = keep(bi_from_string(text, radix));
  return e;
}

// `kind` goes to zor_get_ff as it was given, while a -1 is resolved to the default kind only in
// the node.
zor_expr *zor_convert_real(const char *text, int kind, const zor_locus *where) {
  zor_expr *e = zor_constant_result(BT_REAL, kind, where);
  // The locus is a bare pointer into the node, so it has to be cleared again after the conversion:
  // the node may be freed long before the next real operation.
  zor_arithmetic_locus = &e->where;
  e->value.real = keep(bg_from_string(text, zor_get_ff(kind)));
  zor_arithmetic_locus = nullptr;
  return e;
}

// Joins two REAL constants into a COMPLEX one placed at the real part. The parts are copied as
// they are, with no conversion, so they must already have the precision of `kind`. Both operands
// stay the caller's.
zor_expr *zor_convert_complex(zor_expr *re, zor_expr *im, int kind) {
  zor_expr *e = zor_constant_result(BT_COMPLEX, kind, &re->where);
  e->value.complex.r = keep(big_copy(re->value.real));
  e->value.complex.i = keep(big_copy(im->value.real));
  return e;
}

// ---------------------------------------------------------------------------
// Range checks
// ---------------------------------------------------------------------------

static bool out_of_range(bignum v, int kind) {
  // A typeless value is taken as an unsigned bit pattern: it must not be negative and may go up to
  // umax. With umax 255 and max 127, a typeless 200 fits, while an ordinary 200 is out of range.
  zor_integer_info &k = int_kind(kind);
  if (v->typeless)
    return bi_is_negative(big_copy(v)) || bi_compare(big_copy(v), k.umax) > 0;
  return bi_compare(big_copy(v), k.min) < 0 || bi_compare(big_copy(v), k.max) > 0;
}

// Returns 1 for a constant that does not fit its kind, so a true result means trouble. A null
// pointer, a node that is no constant and a type other than INTEGER all give 0.
int zor_range_check(zor_expr *e) {
  if (e == nullptr || e->type != EXPR_CONSTANT || e->ts.type != BT_INTEGER) return 0;
  return out_of_range(e->value.integer, e->ts.kind) ? 1 : 0;
}

// Warning 131 when the INTEGER constant `e` is out of range.
static bool check_integer_overflow(zor_expr *e) {
  // Only warns; the value stays as it is. check_result builds on this to limit the values of
  // results.
  if (!zor_range_check(e)) return false;
  zor_warning(131, "Integer overflow at %L", &e->where);
  return true;
}

// The range check of a result: after the warning, a value of magnitude
// beyond 2^(2*bit_size) is replaced by that bound with its sign.
static void check_result(zor_expr *e) {
  // An overflowing value is not wrapped. With a bit_size of 32, 2147483647 + 1 draws the warning
  // and stays 2147483648, since it needs no more than 64 bits. Larger values are cut to 2^64 or
  // -2^64, which keeps repeated folding from growing numbers without limit.
  if (!check_integer_overflow(e)) return;
  int limit = 2 * int_kind(e->ts.kind).bit_size;
  bignum v = e->value.integer;
  if (bi_bits(v) <= limit) return;
  bignum bound = bi_2n(limit);
  if (bi_is_negative(v)) bound = bi_negate(bound);
  // The bound becomes a record of its own before its typeless flag is set, so that the flag
  // changes no other holder of the number. The sign and the flag of the old value must be read
  // before it is freed below.
  bound = big_clone(bound);
  bound->typeless = v->typeless;
  big_free(big_depermanent(v));
  e->value.integer = big_permanent(bound);
}

// Warns about the operands at their own positions, before the result is computed and checked at
// its own. `op2` may be null.
static void check_operands(zor_expr *op1, zor_expr *op2) {
  check_integer_overflow(op1);
  if (op2 != nullptr) check_integer_overflow(op2);
}

// ---------------------------------------------------------------------------
// Conversions
// ---------------------------------------------------------------------------

zor_expr *zor_int2int(zor_expr *src, int kind) {
  // The source is checked against its own kind and the result against the new one. Converting 300
  // to a kind with bit_size 8 warns but keeps 300, because its 9 bits are within the limit of 16.
  check_integer_overflow(src);
  zor_expr *r = zor_constant_result(BT_INTEGER, kind, &src->where);
  r->value.integer = keep(big_copy(src->value.integer));
  check_result(r);
  return r;
}

// An INTEGER out of range draws its warning but is still converted with its full value. The source
// node is left to the caller, as in the other conversions.
zor_expr *zor_int2real(zor_expr *src, int kind) {
  check_integer_overflow(src);
  zor_expr *r = zor_constant_result(BT_REAL, kind, &src->where);
  zor_arithmetic_locus = &r->where;
  r->value.real = keep(bg_from_bi(big_copy(src->value.integer), zor_get_ff(kind)));
  zor_arithmetic_locus = nullptr;
  return r;
}

zor_expr *zor_int2complex(zor_expr *src, int kind) {
  check_integer_overflow(src);
  zor_expr *r = zor_constant_result(BT_COMPLEX, kind, &src->where);
  zor_arithmetic_locus = &r->where;
  r->value.complex.r = keep(bg_from_bi(big_copy(src->value.integer), zor_get_ff(kind)));
  zor_arithmetic_locus = nullptr;
  // The imaginary part is a zero made directly in the result's kind; no number is converted for
  // it.
  r->value.complex.i = keep(bg_get_exceptional(FF_ZERO, kind, 1));
  return r;
}

// Shared by the REAL and COMPLEX sources. The fraction is dropped towards zero, so 2.9 gives 2 and
// -2.9 gives -2, and the whole number is then checked against the INTEGER kind.
static zor_expr *real_to_int(bignum x, int kind, const zor_locus *where) {
  zor_expr *r = zor_constant_result(BT_INTEGER, kind, where);
  r->value.integer = keep(bg_to_bi(bg_trunc(big_copy(x))));
  check_result(r);
  return r;
}

zor_expr *zor_real2int(zor_expr *src, int kind) {
  return real_to_int(src->value.real, kind, &src->where);
}

// Takes the real part alone; the imaginary part is dropped without a message.
zor_expr *zor_complex2int(zor_expr *src, int kind) {
  return real_to_int(src->value.complex.r, kind, &src->where);
}

// Converts one part to the format of `kind`. `where` must point into a node that lives through the
// call; the callers pass the position of the new result. The locus is cleared before returning.
static bignum convert_real(bignum x, int kind, zor_locus *where) {
  zor_arithmetic_locus = where;
  bignum r = keep(bg_convert(big_copy(x), zor_get_ff(kind)));
  zor_arithmetic_locus = nullptr;
  return r;
}

zor_expr *zor_real2real(zor_expr *src, int kind) {
  zor_expr *r = zor_constant_result(BT_REAL, kind, &src->where);
  r->value.real = convert_real(src->value.real, kind, &r->where);
  return r;
}

zor_expr *zor_real2complex(zor_expr *src, int kind) {
  zor_expr *r = zor_constant_result(BT_COMPLEX, kind, &src->where);
  r->value.complex.r = convert_real(src->value.real, kind, &r->where);
  r->value.complex.i = keep(bg_get_exceptional(FF_ZERO, kind, 1));
  return r;
}

zor_expr *zor_complex2real(zor_expr *src, int kind) {
  zor_expr *r = zor_constant_result(BT_REAL, kind, &src->where);
  r->value.real = convert_real(src->value.complex.r, kind, &r->where);
  return r;
}

// The two parts are converted one after the other, and each conversion sets and clears the locus
// itself.
zor_expr *zor_complex2complex(zor_expr *src, int kind) {
  zor_expr *r = zor_constant_result(BT_COMPLEX, kind, &src->where);
  r->value.complex.r = convert_real(src->value.complex.r, kind, &r->where);
  r->value.complex.i = convert_real(src->value.complex.i, kind, &r->where);
  return r;
}

// The truth value is copied as stored, and only the kind changes, so there is nothing to check.
zor_expr *zor_log2log(zor_expr *src, int kind) {
  zor_expr *r = zor_constant_result(BT_LOGICAL, kind, &src->where);
  r->value.logical = src->value.logical;
  return r;
}

// ---------------------------------------------------------------------------
// Folding functions.  Each takes constant operands (not consumed) and
// returns a new constant.
// ---------------------------------------------------------------------------

// Sets the arithmetic locus for one folded operation.
struct arith_at {
  // Keeps a pointer to op1's position, so op1 must live as long as this guard. The destructor sets
  // the locus to null instead of putting back an earlier one, so guards must not be nested: the
  // inner one would clear the locus of the outer one.
  explicit arith_at(zor_expr *op1) { zor_arithmetic_locus = &op1->where; }
  ~arith_at() { zor_arithmetic_locus = nullptr; }
  // Copying is ruled out because a copy would clear the locus at its own end, while the first
  // guard is still in use.
  arith_at(const arith_at &) = delete;
  arith_at &operator=(const arith_at &) = delete;
};

// The result takes type and kind from the first operand alone. That is right for binary arithmetic
// because eval_intrinsic brings both operands to their common type before it folds.
static zor_expr *result_like(zor_expr *op1) {
  return zor_constant_result(op1->ts.type, op1->ts.kind, &op1->where);
}

// Copies the operand instead of computing anything. INTEGER values still go through both checks,
// so the copy is limited like the result of any other operator.
static zor_expr *arith_uplus(zor_expr *op1, zor_expr *) {
  zor_expr *r = zor_copy_expr(op1);
  if (r->ts.type == BT_INTEGER) {
    check_integer_overflow(op1);
    check_result(r);
  }
  return r;
}

// The result needs its own check even when the operand fits: in a kind running from -128 to 127,
// negating -128 gives 128, which is out of range.
static zor_expr *arith_uminus(zor_expr *op1, zor_expr *) {
  arith_at at(op1);
  zor_expr *r = result_like(op1);
  switch (op1->ts.type) {
    case BT_INTEGER:
      check_integer_overflow(op1);
      r->value.integer = keep(bi_negate(big_copy(op1->value.integer)));
      check_result(r);
      break;
    case BT_REAL:
      r->value.real = keep(bg_negate(big_copy(op1->value.real)));
      break;
    case BT_COMPLEX:
      r->value.complex.r = keep(bg_negate(big_copy(op1->value.complex.r)));
      r->value.complex.i = keep(bg_negate(big_copy(op1->value.complex.i)));
      break;
    default:
      zor_internal_error("arith_uminus(): Bad basic type");
  }
  return r;
}

// Serves both addition and subtraction, because they differ only in the function applied. `bad` is
// the internal error text that names the calling operator.
static zor_expr *plus_minus(zor_expr *op1, zor_expr *op2, bool minus, const char *bad) {
  arith_at at(op1);
  zor_expr *r = result_like(op1);
  // Chosen once, since the REAL case and both parts of the COMPLEX case use the same function.
  auto real_op = minus ? bg_subtract : bg_add;
  switch (op1->ts.type) {
    case BT_INTEGER:
      check_operands(op1, op2);
      r->value.integer = keep((minus ? bi_subtract : bi_add)(big_copy(op1->value.integer),
                                                             big_copy(op2->value.integer)));
      check_result(r);
      break;
    case BT_REAL:
      r->value.real = keep(real_op(big_copy(op1->value.real), big_copy(op2->value.real)));
      break;
    case BT_COMPLEX:
      r->value.complex.r =
          keep(real_op(big_copy(op1->value.complex.r), big_copy(op2->value.complex.r)));
      r->value.complex.i =
          keep(real_op(big_copy(op1->value.complex.i), big_copy(op2->value.complex.i)));
      break;
    default:
      zor_internal_error(bad);
  }
  return r;
}

static zor_expr *arith_plus(zor_expr *op1, zor_expr *op2) {
  return plus_minus(op1, op2, false, "arith_plus(): Bad basic type");
}

static zor_expr *arith_minus(zor_expr *op1, zor_expr *op2) {
  return plus_minus(op1, op2, true, "arith_minus(): Bad basic type");
}

// (a+bi)(c+di) = (ac-bd) + (ad+bc)i, each step rounded.
static void complex_times(bignum a, bignum b, bignum c, bignum d, bignum *re, bignum *im) {
  // The arguments are copied, so they stay the caller's, and one number may be passed twice, as
  // int_power does to square. For (1+2i)(3+4i) the products are 3, 8, 4 and 6, giving -5+10i.
  bignum ac = bg_multiply(big_copy(a), big_copy(c));
  bignum bd = bg_multiply(big_copy(b), big_copy(d));
  bignum ad = bg_multiply(big_copy(a), big_copy(d));
  bignum bc = bg_multiply(big_copy(b), big_copy(c));
  *re = bg_subtract(ac, bd);
  *im = bg_add(ad, bc);
}

static zor_expr *arith_times(zor_expr *op1, zor_expr *op2) {
  arith_at at(op1);
  zor_expr *r = result_like(op1);
  switch (op1->ts.type) {
    case BT_INTEGER:
      check_operands(op1, op2);
      r->value.integer =
          keep(bi_multiply(big_copy(op1->value.integer), big_copy(op2->value.integer)));
      check_result(r);
      break;
    case BT_REAL:
      r->value.real = keep(bg_multiply(big_copy(op1->value.real), big_copy(op2->value.real)));
      break;
    case BT_COMPLEX: {
      bignum re, im;
      // The parts are computed into locals and stored through keep, so the node receives permanent
      // numbers of its own.
      complex_times(op1->value.complex.r, op1->value.complex.i, op2->value.complex.r,
                    op2->value.complex.i, &re, &im);
      r->value.complex.r = keep(re);
      r->value.complex.i = keep(im);
      break;
    }
    default:
      zor_internal_error("arith_times(): Bad basic type");
  }
  return r;
}

// HUGE of an integer kind, negated when `negative`.
static bignum integer_huge(int kind, bool negative) {
  // Stands in as the result of an INTEGER division by zero, so that folding can go on after the
  // message.
  bignum h = bi_huge(kind);
  return negative ? bi_negate(h) : h;
}

// Equal magnitudes give false, and so does a NaN on either side; complex_divide and
// complex_reciprocal then take their else branch.
static bool abs_greater(bignum x, bignum y) {
  return bg_compare_gt(bg_abs(big_copy(x)), bg_abs(big_copy(y))) != 0;
}

// (a+bi)/(c+di) by Smith's method, each step rounded.
static void complex_divide(bignum a, bignum b, bignum c, bignum d, bignum *re, bignum *im) {
  // Dividing by the larger part of the divisor keeps the ratio r within 1 in magnitude and avoids
  // c*c + d*d, which could overflow although the quotient fits.
  if (abs_greater(c, d)) {
    bignum r = bg_divide(big_copy(d), big_copy(c));
    bignum den = bg_add(big_copy(c), bg_multiply(big_copy(r), big_copy(d)));
    *re = bg_divide(bg_add(big_copy(a), bg_multiply(big_copy(r), big_copy(b))), big_copy(den));
    *im = bg_divide(bg_subtract(big_copy(b), bg_multiply(r, big_copy(a))), den);
  } else {
    // Traced for (1+2i)/(3+4i): r = 3/4 = 0.75 and den = 3*0.75 + 4 = 6.25. The real part is
    // (1*0.75 + 2)/6.25 = 0.44 and the imaginary part (2*0.75 - 1)/6.25 = 0.08. The last uses of r
    // and den pass them on without big_copy, so no big_free follows.
    bignum r = bg_divide(big_copy(c), big_copy(d));
    bignum den = bg_add(bg_multiply(big_copy(c), big_copy(r)), big_copy(d));
    *re = bg_divide(bg_add(bg_multiply(big_copy(a), big_copy(r)), big_copy(b)), big_copy(den));
    *im = bg_divide(bg_subtract(bg_multiply(big_copy(b), r), big_copy(a)), den);
  }
}

static zor_expr *arith_divide(zor_expr *op1, zor_expr *op2) {
  arith_at at(op1);
  zor_expr *r = result_like(op1);
  switch (op1->ts.type) {
    case BT_INTEGER:
      // Division by zero is reported at the dividend and gives HUGE with the dividend's sign. A
      // zero dividend counts as not negative, so 0/0 gives the positive value.
      if (bi_is_zero(big_copy(op2->value.integer))) {
        zor_zero_division(&op1->where);
        r->value.integer =
            keep(integer_huge(op1->ts.kind, bi_is_negative(big_copy(op1->value.integer))));
      } else {
        r->value.integer =
            keep(bi_divide(big_copy(op1->value.integer), big_copy(op2->value.integer)));
      }
      // A quotient can be out of range although both operands fit: in a kind from -128 to 127,
      // -128/-1 is 128.
      check_result(r);
      break;
    case BT_REAL:
      r->value.real = keep(bg_divide(big_copy(op1->value.real), big_copy(op2->value.real)));
      break;
    case BT_COMPLEX: {
      bignum re, im;
      complex_divide(op1->value.complex.r, op1->value.complex.i, op2->value.complex.r,
                     op2->value.complex.i, &re, &im);
      r->value.complex.r = keep(re);
      r->value.complex.i = keep(im);
      break;
    }
    default:
      zor_internal_error("arith_divide(): Bad basic type");
  }
  return r;
}

// base^e for an INTEGER base and exponent, without computing values that
// are plainly beyond the kind: those are kept at the overflow bound.
static bignum integer_power(bignum base, bignum e, int kind) {
  // The base must not be zero; int_power deals with that case before calling. Bases of magnitude 1
  // come first because the rule for negative exponents below would turn them into 0: (-1)**(-3)
  // has to be -1.
  if (bi_is_one(bi_abs(big_copy(base)))) {
    // 1 or -1 to any power, negative powers included (1/1, 1/-1).
    if (!bi_is_negative(big_copy(base)) || !bi_is_odd(big_copy(e))) return int_to_bi(1);
    return int_to_bi(-1);
  }
  if (bi_is_negative(big_copy(e))) return int_to_bi(0);  // 1 / base^|e| truncates
  // The same limit as in check_result, so a power cut off here has the value that check_result
  // would have given it.
  int limit = 2 * int_kind(kind).bit_size;
  bool negative = bi_is_negative(big_copy(base)) && bi_is_odd(big_copy(e));
  // |base| >= 2, so |base^e| >= 2^((bits(base) - 1) * e).
  long long low_bits = bi_bits(big_copy(base)) - 1;
  // With bit_size 32 the limit is 64. For 1000**8 the base has 10 bits, so the estimate is 9*8 =
  // 72 > 64 and the bound is returned at once. For 1000**7 it is 63, so the power is computed and
  // check_result cuts it afterwards. Testing the exponent first means bi_to_int sees no value
  // above the limit.
  if (bi_compare(big_copy(e), int_to_bi(limit)) > 0 ||
      low_bits * bi_to_int(big_copy(e)) > limit) {
    bignum bound = bi_2n(limit);
    return negative ? bi_negate(bound) : bound;
  }
  // The tests above leave an exponent between 0 and the limit, so it fits an int.
  return bi_power(big_copy(base), bi_to_int(big_copy(e)));
}

// 1 / z, for a negative complex power.
static void complex_reciprocal(bignum a, bignum b, bignum *re, bignum *im) {
  // Both parts have the same format, so the one of `a` serves for the numerators.
  zor_ff *ff = a->ff;
  if (abs_greater(a, b)) {
    bignum r = bg_divide(big_copy(b), big_copy(a));
    bignum den = bg_add(big_copy(a), bg_multiply(big_copy(b), big_copy(r)));
    *re = bg_divide(bg_from_int(1, ff), big_copy(den));
    *im = bg_divide(bg_negate(r), den);
  } else {
    // The scaling of complex_divide with the numerator 1+0i worked in. For 1/(3+4i), r = 0.75 and
    // den = 6.25, giving 0.75/6.25 = 0.12 and -1/6.25 = -0.16.
    bignum r = bg_divide(big_copy(a), big_copy(b));
    bignum den = bg_add(bg_multiply(big_copy(a), big_copy(r)), big_copy(b));
    *re = bg_divide(r, big_copy(den));
    *im = bg_divide(bg_from_int(-1, ff), den);
  }
}

// Raises an INTEGER, REAL or COMPLEX base to an INTEGER power; the result has the type and kind of
// the base. It sets no locus itself but relies on the guard in arith_power, its caller.
static zor_expr *int_power(zor_expr *op1, zor_expr *op2) {
  zor_expr *r = result_like(op1);
  bignum e = op2->value.integer;
  int kind = op1->ts.kind;
  // Exponent zero is settled before the base is looked at, so 0**0 is 1 for all three types.
  if (bi_is_zero(big_copy(e))) {
    switch (op1->ts.type) {
      case BT_INTEGER:
        check_operands(op1, op2);
        r->value.integer = keep(int_to_bi(1));
        break;
      case BT_REAL:
        r->value.real = keep(bg_from_int(1, zor_get_ff(kind)));
        break;
      case BT_COMPLEX:
        r->value.complex.r = keep(bg_from_int(1, zor_get_ff(kind)));
        r->value.complex.i = keep(bg_get_exceptional(FF_ZERO, kind, 1));
        break;
      default:
        zor_internal_error("int_power(): Bad base");
    }
    return r;
  }
  switch (op1->ts.type) {
    case BT_INTEGER: {
      bignum base = op1->value.integer;
      // integer_power cannot take a zero base. Zero to a positive power is 0; to a negative power
      // it is a division by zero, reported as such, with positive HUGE as the result.
      if (!bi_is_zero(big_copy(base))) {
        r->value.integer = keep(integer_power(base, e, kind));
        check_result(r);
      } else if (!bi_is_negative(big_copy(e))) {
        r->value.integer = keep(int_to_bi(0));
      } else {
        zor_zero_division(&op1->where);
        r->value.integer = keep(integer_huge(kind, false));
      }
      break;
    }
    case BT_REAL:
      // The exponent is passed with its sign, so a negative one is handled within bg_pow.
      r->value.real = keep(bg_pow(big_copy(op1->value.real), big_copy(e)));
      break;
    case BT_COMPLEX: {
      zor_ff *ff = zor_get_ff(kind);
      // Repeated squaring: (re, im) gathers the result from 1+0i on, while (zr, zi) runs through
      // z, z^2, z^4 and so on. For an exponent of 5, z is multiplied in, z^2 is skipped, and z^4
      // is multiplied in, giving z^5.
      bignum re = bg_from_int(1, ff), im = bg_get_exceptional(FF_ZERO, kind, 1);
      bignum zr = big_copy(op1->value.complex.r), zi = big_copy(op1->value.complex.i);
      bignum n = bi_abs(big_copy(e));
      while (!bi_is_zero(big_copy(n))) {
        bignum tr, ti;
        if (bi_is_odd(big_copy(n))) {
          // The product goes into new numbers because complex_times still reads the old ones. They
          // can be freed once it has returned.
          complex_times(re, im, zr, zi, &tr, &ti);
          big_free(re);
          big_free(im);
          re = tr;
          im = ti;
        }
        n = bi_half(n);
        // Stops before a squaring whose value would not be used. That square could overflow even
        // though the power itself fits.
        if (bi_is_zero(big_copy(n))) break;
        complex_times(zr, zi, zr, zi, &tr, &ti);
        big_free(zr);
        big_free(zi);
        zr = tr;
        zi = ti;
      }
      big_free(n);
      big_free(zr);
      big_free(zi);
      // The loop worked with the magnitude of the exponent, so a negative power is inverted once
      // at the end: z**(-2) is computed as 1/(z*z).
      if (bi_is_negative(big_copy(e))) {
        bignum tr, ti;
        complex_reciprocal(re, im, &tr, &ti);
        big_free(re);
        big_free(im);
        re = tr;
        im = ti;
      }
      r->value.complex.r = keep(re);
      r->value.complex.i = keep(im);
      break;
    }
    default:
      zor_internal_error("int_power(): Bad base");
  }
  return r;
}

static zor_expr *arith_power(zor_expr *op1, zor_expr *op2) {
  // This guard also covers the work done in int_power, which is why it is set before the
  // exponent's type is looked at.
  arith_at at(op1);
  if (op2->ts.type == BT_INTEGER) return int_power(op1, op2);
  // eval_intrinsic folds a power only if its exponent is INTEGER or REAL, so the exponent is REAL
  // here. Both operands are read as REAL values.
  zor_expr *r = result_like(op1);
  r->value.real = keep(bg_power(big_copy(op1->value.real), big_copy(op2->value.real)));
  return r;
}

// 'ab'//'c' gives length 3 in a new buffer of 4 bytes. The extra byte means that a result of
// length zero still has memory of its own.
static zor_expr *arith_concat(zor_expr *op1, zor_expr *op2) {
  zor_expr *r = zor_constant_result(BT_CHARACTER, op1->ts.kind, &op1->where);
  int n1 = op1->value.character.length, n2 = op2->value.character.length;
  int len = n1 + n2;
  char *s = static_cast<char *>(zor_getmem(static_cast<size_t>(len) + 1));
  // An empty operand is skipped because its string pointer may be null, and memcpy must not be
  // given a null pointer even for zero bytes.
  if (n1 > 0) memcpy(s, op1->value.character.string, n1);
  if (n2 > 0) memcpy(s + n1, op2->value.character.string, n2);
  r->value.character.length = len;
  r->value.character.string = s;
  // The length is also recorded as an expression in the type, but only within a namespace.
  // concat_length looks there first and falls back on the constant's own length.
  if (zor_current_ns != nullptr) {
    r->ts.cl = zor_get_charlen();
    r->ts.cl->length = zor_int_expr(len);
    r->ts.cl->length->where = op1->where;
  }
  return r;
}

// The result has the larger kind of the two operands, so kinds 1 and 4 give kind 4. `op2` is null
// for the unary operator. The value is brought to 0 or 1.
static zor_expr *logical_result(zor_expr *op1, zor_expr *op2, int value) {
  int kind = op2 != nullptr && op2->ts.kind > op1->ts.kind ? op2->ts.kind : op1->ts.kind;
  zor_expr *r = zor_constant_result(BT_LOGICAL, kind, &op1->where);
  r->value.logical = value ? 1 : 0;
  return r;
}

static zor_expr *arith_and(zor_expr *op1, zor_expr *op2) {
  return logical_result(op1, op2, op1->value.logical && op2->value.logical);
}
static zor_expr *arith_or(zor_expr *op1, zor_expr *op2) {
  return logical_result(op1, op2, op1->value.logical || op2->value.logical);
}
// Compares the stored integers, not their truth, so .EQV. and .NEQV. rely on true being held as
// the same number in both operands. logical_result stores 1 for it.
static zor_expr *arith_eqv(zor_expr *op1, zor_expr *op2) {
  return logical_result(op1, op2, op1->value.logical == op2->value.logical);
}
static zor_expr *arith_neqv(zor_expr *op1, zor_expr *op2) {
  return logical_result(op1, op2, op1->value.logical != op2->value.logical);
}
static zor_expr *arith_not(zor_expr *op1, zor_expr *) {
  return logical_result(op1, nullptr, !op1->value.logical);
}

// The shorter string counts as filled up with blanks, so 'ab' equals 'ab  ', and 'ab' is greater
// than 'ab' followed by a tab (32 against 9). Returns -1, 0 or 1.
int zor_compare_string(zor_expr *a, zor_expr *b, const int *table) {
  int la = a->value.character.length, lb = b->value.character.length;
  int len = la > lb ? la : lb;
  for (int i = 0; i < len; i++) {
    int ca = i < la ? static_cast<unsigned char>(a->value.character.string[i]) : ' ';
    int cb = i < lb ? static_cast<unsigned char>(b->value.character.string[i]) : ' ';
    // With a table, characters are ordered by their entries, the filling blanks included. The
    // bytes were read as unsigned, so the index runs from 0 to 255 and the table needs an entry
    // for each.
    if (table != nullptr) {
      ca = table[ca];
      cb = table[cb];
    }
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

// The relational operators.  `test` receives the three-way comparison of
// INTEGER and CHARACTER operands; REAL operands use the predicate of the
// big reals, so that NaNs compare as unordered.
enum rel_op { REL_EQ, REL_NE, REL_GT, REL_GE, REL_LT, REL_LE };

static bool rel_holds(rel_op op, int cmp) {
  switch (op) {
    case REL_EQ: return cmp == 0;
    case REL_NE: return cmp != 0;
    case REL_GT: return cmp > 0;
    case REL_GE: return cmp >= 0;
    case REL_LT: return cmp < 0;
    case REL_LE: return cmp <= 0;
  }
  // Reached only for a value outside the enumeration; the cases above cover all six operators.
  return false;
}

// Each operator has its own predicate instead of the negation of another, because with a NaN "not
// less" is not the same as "greater or equal". The copies made first are what the predicate
// receives; the operands stay as they are.
static int real_rel(rel_op op, bignum a, bignum b) {
  a = big_copy(a);
  b = big_copy(b);
  switch (op) {
    case REL_EQ: return bg_compare_eq(a, b);
    case REL_NE: return bg_compare_ne(a, b);
    case REL_GT: return bg_compare_gt(a, b);
    case REL_GE: return bg_compare_ge(a, b);
    case REL_LT: return bg_compare_lt(a, b);
    case REL_LE: return bg_compare_le(a, b);
  }
  return 0;
}

// Both operands must have the same type, since the switch looks at op1 alone; eval_intrinsic sees
// to that. The result has the default LOGICAL kind whatever the kinds of the operands.
static zor_expr *relational(rel_op op, zor_expr *op1, zor_expr *op2, const char *bad) {
  int value = 0;
  switch (op1->ts.type) {
    case BT_INTEGER:
      check_operands(op1, op2);
      value = rel_holds(op, bi_compare(big_copy(op1->value.integer),
                                       big_copy(op2->value.integer)));
      break;
    case BT_REAL: {
      // The guard needs the braces of this case: it clears the locus as soon as the comparison is
      // done.
      arith_at at(op1);
      value = real_rel(op, op1->value.real, op2->value.real);
      break;
    }
    case BT_COMPLEX:
      // COMPLEX values have equality but no order. They are equal when both parts are, and unequal
      // when either part differs. eval_intrinsic keeps the ordering operators on COMPLEX away from
      // here.
      if (op == REL_EQ)
        value = real_rel(REL_EQ, op1->value.complex.r, op2->value.complex.r) &&
                real_rel(REL_EQ, op1->value.complex.i, op2->value.complex.i);
      else if (op == REL_NE)
        value = real_rel(REL_NE, op1->value.complex.r, op2->value.complex.r) ||
                real_rel(REL_NE, op1->value.complex.i, op2->value.complex.i);
      else
        zor_internal_error(bad);
      break;
    case BT_CHARACTER:
      value = rel_holds(op, zor_compare_string(op1, op2, nullptr));
      break;
    default:
      zor_internal_error(bad);
  }
  zor_expr *r = zor_constant_result(BT_LOGICAL, zor_default_logical_kind(), &op1->where);
  r->value.logical = value;
  return r;
}

static zor_expr *arith_eq(zor_expr *a, zor_expr *b) {
  return relational(REL_EQ, a, b, "arith_eq(): Bad type");
}
static zor_expr *arith_ne(zor_expr *a, zor_expr *b) {
  return relational(REL_NE, a, b, "arith_ne(): Bad type");
}
static zor_expr *arith_gt(zor_expr *a, zor_expr *b) {
  return relational(REL_GT, a, b, "arith_gt(): Bad type");
}
static zor_expr *arith_ge(zor_expr *a, zor_expr *b) {
  return relational(REL_GE, a, b, "arith_ge(): Bad type");
}
static zor_expr *arith_lt(zor_expr *a, zor_expr *b) {
  return relational(REL_LT, a, b, "arith_lt(): Bad type");
}
static zor_expr *arith_le(zor_expr *a, zor_expr *b) {
  return relational(REL_LE, a, b, "arith_le(): Bad type");
}

// ---------------------------------------------------------------------------
// Elementwise application over constant constructors
// ---------------------------------------------------------------------------

using fold_fn = zor_expr *(*)(zor_expr *, zor_expr *);

// A packed array has no constructor list either, so the null list alone would make a packed array
// with elements look empty.
bool zor_zero_size_array(zor_expr *e) {
  return e != nullptr && e->type == EXPR_ARRAY && e->value.constructor.c == nullptr &&
         !zor_is_packed(e);
}

// Declared early because fold_any and the array functions call each other: an element may itself
// be an array, and folding then goes one level deeper.
static zor_expr *fold_any(fold_fn f, zor_expr *op1, zor_expr *op2);

// A new array like `shape_from` holding `list`, typed from its first element.
static zor_expr *array_result(zor_expr *shape_from, zor_constructor *list) {
  zor_expr *r = zor_get_expr();
  r->type = EXPR_ARRAY;
  r->ts = shape_from->ts;
  r->rank = shape_from->rank;
  r->shape = shape_from->shape;
  r->where = shape_from->where;
  r->value.constructor.c = list;
  // The operator may change the type: comparing INTEGER arrays gives LOGICAL elements. An empty
  // list, or one whose first element is missing, keeps the type of `shape_from`.
  if (list != nullptr && list->expr != nullptr) r->ts = list->expr->ts;
  return r;
}

// Reads the elements of a constant array in order, packed or not.
namespace {
// Hides the two storage forms from fold_elements: the index i walks a packed array, the pointer c
// a constructor list. The array is borrowed and must outlive the reader. Ask more() before calling
// where() or next(), as both take it that an element is left.
struct element_reader {
  zor_expr *array;
  zor_constructor *c;
  long i = 0;
  explicit element_reader(zor_expr *a)
      : array(a), c(zor_is_packed(a) ? nullptr : a->value.constructor.c) {}
  bool more() const { return zor_is_packed(array) ? i < zor_packed_count(array) : c != nullptr; }
  // The position of the next element's node.
  zor_locus where() const {
    if (!zor_is_packed(array)) return c->where;
    // A packed array has no constructor nodes, so the element is built just to learn its position,
    // which is copied out before the element is freed.
    zor_expr *e = zor_packed_element(array, i);
    zor_locus w = e->where;
    zor_free_expr(e);
    return w;
  }
  // A copy of the next element (none for a missing one), owned by the
  // caller, and the position of its constructor node.
  zor_expr *next(zor_locus *where) {
    zor_expr *e;
    if (zor_is_packed(array)) {
      // The packed element is built anew, while the list element below has to be copied; either
      // way the caller gets a node to free.
      e = zor_packed_element(array, i++);
      *where = e->where;
    } else {
      e = zor_copy_expr(c->expr);
      *where = c->where;
      c = c->next;
    }
    return e;
  }
};
}  // namespace

// The new array of the results of f over the elements of `array`, with
// `other` (an array read in step, a scalar first when `scalar_first` or
// second, or none for a unary f), kept packed while the results pack.
static zor_expr *fold_elements(fold_fn f, zor_expr *array, zor_expr *other, bool scalar_first) {
  element_reader a(array);
  std::optional<element_reader> b;
  // b is set only when `other` is an array. A scalar is used again for each element and is not
  // freed here.
  if (other != nullptr && other->type == EXPR_ARRAY) b.emplace(other);
  zor_element_list out{};
  zor_typespec ts = array->ts;
  bool typed = false;
  for (;;) {
    // Both arrays ending together is the normal end. If just one has ended, the arrays differ in
    // size: the error is placed at the first element without a partner, and the results gathered
    // so far are freed.
    if (!a.more() || (b && !b->more())) {
      if (b && (a.more() || b->more())) {
        zor_locus where = a.more() ? a.where() : b->where();
        zor_error("Incommensurate arrays at %L", &where);
        zor_free_elements(&out);
        return nullptr;
      }
      break;
    }
    zor_locus where, ignored;
    zor_expr *x = a.next(&where);
    zor_expr *y = b ? b->next(&ignored) : nullptr;
    if (x == nullptr || (b && y == nullptr)) {
      // A missing element stays as it is; when first, the result keeps
      // the array's type.
      typed = true;
      zor_free_expr(y);
      // x is handed to the output list here and must not be freed; its partner y is dropped. A
      // null x is recorded too, so later elements keep their places.
      zor_add_element(&out, x, &where);
      continue;
    }
    // With a second array, or for a unary f where y is null, the pair is passed as read. Otherwise
    // the scalar goes on the side where it was written, which matters for subtraction, division
    // and power.
    zor_expr *r = b || other == nullptr ? fold_any(f, x, y)
                  : scalar_first        ? fold_any(f, other, x)
                                        : fold_any(f, x, other);
    // The copies are freed before the result is tested, so the failure path has only the output
    // list to clean up.
    zor_free_expr(x);
    zor_free_expr(y);
    if (r == nullptr) {
      zor_free_elements(&out);
      return nullptr;
    }
    if (!typed) {
      ts = r->ts;
      typed = true;
    }
    zor_add_element(&out, r, &where);
  }
  // array_result is given no list and so sets the type of the source array. The type found in the
  // loop replaces it before the elements are moved in.
  zor_expr *result = array_result(array, nullptr);
  result->ts = ts;
  zor_take_elements(&out, result);
  return result;
}

// A copy of the array's elements, each replaced by f(element, scalar) (or
// f(scalar, element) when `scalar_first`).
// (A failed element fails the whole: the result is none.)
static zor_expr *fold_array_scalar(fold_fn f, zor_expr *array, zor_expr *scalar,
                                   bool scalar_first) {
  if (zor_is_packed(array)) return fold_elements(f, array, scalar, scalar_first);
  // Works in place on a copy of the list, which keeps each element's position, so the operand
  // itself is not changed.
  zor_constructor *list = zor_copy_constructor(array->value.constructor.c);
  for (zor_constructor *c = list; c != nullptr; c = c->next) {
    zor_expr *v = c->expr;
    if (v == nullptr) continue;
    // The new value takes the slot before the old one is freed. If folding fails, the slot is
    // null, and freeing the list does not touch the freed element again.
    c->expr = scalar_first ? fold_any(f, scalar, v) : fold_any(f, v, scalar);
    zor_free_expr(v);
    if (c->expr == nullptr) {
      zor_free_constructor(list);
      return nullptr;
    }
  }
  return array_result(array, list);
}

// Arrays that do not conform are an error, and the operation then has no
// result: a value made of op1's elements would let the reported error be
// dropped with a statement that seems to have matched, and a comparison
// would keep op1's type.
static zor_expr *fold_array_array(fold_fn f, zor_expr *op1, zor_expr *op2) {
  // Compares the shapes before any element is folded. The walk below still checks the number of
  // elements.
  if (zor_check_conformance("Elemental binary operation", op1, op2) == FAILURE) return nullptr;
  // One packed operand is enough to need the reader, since it has no list to walk.
  if (zor_is_packed(op1) || zor_is_packed(op2)) return fold_elements(f, op1, op2, false);
  zor_constructor *list = zor_copy_constructor(op1->value.constructor.c);
  zor_constructor *c = list, *d = op2->value.constructor.c;
  for (; c != nullptr && d != nullptr; c = c->next, d = d->next) {
    // Where either element is missing, the copy keeps what op1 has in that place.
    if (c->expr == nullptr || d->expr == nullptr) continue;
    zor_expr *v = fold_any(f, c->expr, d->expr);
    zor_free_expr(c->expr);
    c->expr = v;
    if (v == nullptr) {
      zor_free_constructor(list);
      return nullptr;
    }
  }
  if (c != nullptr || d != nullptr) {
    // The message must come before the list is freed, because c points into that list.
    zor_error("Incommensurate arrays at %L", c != nullptr ? &c->where : &d->where);
    zor_free_constructor(list);
    return nullptr;
  }
  return array_result(op1, list);
}

// f over constants or constructors; neither operand is consumed.
static zor_expr *fold_any(fold_fn f, zor_expr *op1, zor_expr *op2) {
  // A null result means that folding failed. An element that is itself an array comes back here
  // through the array functions.
  bool a1 = op1->type == EXPR_ARRAY, a2 = op2 != nullptr && op2->type == EXPR_ARRAY;
  if (op2 == nullptr) {
    if (!a1) return f(op1, nullptr);
    if (zor_is_packed(op1)) return fold_elements(f, op1, nullptr, false);
    zor_constructor *list = zor_copy_constructor(op1->value.constructor.c);
    for (zor_constructor *c = list; c != nullptr; c = c->next) {
      zor_expr *v = c->expr;
      if (v == nullptr) continue;
      c->expr = fold_any(f, v, nullptr);
      zor_free_expr(v);
      if (c->expr == nullptr) {
        zor_free_constructor(list);
        return nullptr;
      }
    }
    return array_result(op1, list);
  }
  if (!a1 && !a2) return f(op1, op2);
  if (a1 && !a2) return fold_array_scalar(f, op1, op2, false);
  // The array is passed first, and the flag restores the written order: 10 - (/1, 2/) gives 10-1
  // and 10-2, so 9 and 8.
  if (!a1 && a2) return fold_array_scalar(f, op2, op1, true);
  return fold_array_array(f, op1, op2);
}

// ---------------------------------------------------------------------------
// Operator evaluation
// ---------------------------------------------------------------------------

// The length of a character operand as an expression, or none.
static zor_expr *concat_length(zor_expr *e) {
  // The caller owns the result, and `e` is only read. None means that the length cannot be told
  // from the node, not that it is zero.
  if (e == nullptr) return nullptr;
  // A length recorded in the type comes first; the node itself is examined only without one.
  if (e->ts.cl != nullptr && e->ts.cl->length != nullptr) return zor_copy_expr(e->ts.cl->length);
  switch (e->type) {
    case EXPR_CONSTANT: {
      zor_expr *n = zor_int_expr(e->value.character.length);
      n->where = e->where;
      return n;
    }
    case EXPR_VARIABLE:
      return zor_len_expr(zor_copy_expr(e));
    case EXPR_OP:
      if (e->value.op.operator_ == INTRINSIC_CONCAT) {
        // The length of a nested concatenation is the sum of both sides. If either is unknown, the
        // whole is unknown and a length already found is freed. zor_add takes over both parts.
        zor_expr *a = concat_length(e->value.op.op1);
        zor_expr *b = a != nullptr ? concat_length(e->value.op.op2) : nullptr;
        if (b == nullptr) {
          zor_free_expr(a);
          return nullptr;
        }
        return zor_add(a, b);
      }
      return nullptr;
    case EXPR_ARRAY:
      // The first element whose length can be told stands for the whole array.
      for (zor_constructor *c = e->value.constructor.c; c != nullptr; c = c->next)
        if (zor_expr *n = concat_length(c->expr)) return n;
      return nullptr;
    default:
      return nullptr;
  }
}

// Relies on the six relational operators lying next to each other in the enumeration, from
// INTRINSIC_EQ to INTRINSIC_LE.
static bool is_relational(zor_intrinsic_op op) {
  return op >= INTRINSIC_EQ && op <= INTRINSIC_LE;
}

// The missing second operand of a unary operator counts as foldable. An array must be constant and
// fully expanded, because the folding functions walk its elements one by one.
static bool foldable_operand(zor_expr *e) {
  if (e == nullptr) return true;
  if (e->type == EXPR_CONSTANT) return true;
  return e->type == EXPR_ARRAY && zor_is_constant_expr(e) && zor_expanded_ac(e);
}

// Takes ownership of both operands in every case. The result is a folded value, an operator node
// holding the operands, an empty operand passed through, or none on failure.
static zor_expr *eval_intrinsic(zor_intrinsic_op op, fold_fn f, zor_expr *op1, zor_expr *op2) {
  bool unary = op == INTRINSIC_UPLUS || op == INTRINSIC_UMINUS || op == INTRINSIC_NOT;
  // A failed operand makes the whole operation fail, so calls can be nested without a test after
  // each one. The other operand is freed here.
  if (op1 == nullptr || (!unary && op2 == nullptr)) {
    zor_free_expr(op1);
    zor_free_expr(op2);
    return nullptr;
  }

  // Zero-size shortcut, for operands that conform: an empty constant array
  // and one with elements do not.
  zor_expr *empty = nullptr;
  if (!unary && (zor_zero_size_array(op1) || zor_zero_size_array(op2)) &&
      op1->type == EXPR_ARRAY && op2->type == EXPR_ARRAY && zor_expanded_ac(op1) &&
      zor_expanded_ac(op2) &&
      zor_check_conformance("Elemental binary operation", op1, op2) == FAILURE) {
    zor_free_expr(op1);
    zor_free_expr(op2);
    return nullptr;
  }
  // An operation with an empty array has no elements to compute, so the empty operand itself
  // becomes the result and the other is freed. When both are empty, the first one is kept.
  if (zor_zero_size_array(op1)) {
    zor_free_expr(op2);
    empty = op1;
  } else if (!unary && zor_zero_size_array(op2)) {
    zor_free_expr(op1);
    empty = op2;
  }
  if (empty != nullptr) {
    // A comparison gives LOGICAL whatever it compares, so the reused operand must give up its own
    // type.
    if (is_relational(op)) {
      zor_clear_ts(&empty->ts);
      empty->ts.type = BT_LOGICAL;
      empty->ts.kind = zor_default_logical_kind();
    }
    return empty;
  }

  // The operator node, typed by the operator's rule.
  zor_expr *node = zor_get_expr();
  node->type = EXPR_OP;
  node->where = op1->where;
  node->value.op.operator_ = op;
  // From here on the node owns the operands, and freeing it frees them too.
  node->value.op.op1 = op1;
  node->value.op.op2 = op2;

  bool typed = true, fold = true;
  switch (op) {
    case INTRINSIC_UPLUS:
    case INTRINSIC_UMINUS:
      if (zor_numeric_type(op1->ts.type)) node->ts = op1->ts;
      else typed = false;
      break;
    case INTRINSIC_PLUS:
    case INTRINSIC_MINUS:
    case INTRINSIC_TIMES:
    case INTRINSIC_DIVIDE:
    case INTRINSIC_POWER:
      if (zor_numeric_type(op1->ts.type) && zor_numeric_type(op2->ts.type)) {
        // Brings both operands to their common type and records it in the node. An unknown type
        // afterwards means that none was found.
        zor_type_convert_binary(node);
        typed = node->ts.type != BT_UNKNOWN;
      } else {
        typed = false;
      }
      break;
    case INTRINSIC_CONCAT:
      if (op1->ts.type == BT_CHARACTER && op2->ts.type == BT_CHARACTER) {
        node->ts.type = BT_CHARACTER;
        node->ts.kind = zor_default_character_kind();
        zor_expr *l1 = concat_length(op1);
        zor_expr *l2 = l1 != nullptr ? concat_length(op2) : nullptr;
        // The length is built only when both parts are known and there is a namespace. For
        // 'ab'//'c', zor_add folds 2 and 1 to 3 by a nested call of this function. Otherwise the
        // node stays without a length.
        if (l2 != nullptr && zor_current_ns != nullptr) {
          zor_expr *sum = zor_add(l1, l2);
          if (sum != nullptr) {
            sum->where = op1->where;
            (void)zor_simplify_expr(sum);
          }
          node->ts.cl = zor_get_charlen();
          node->ts.cl->length = sum;
        } else {
          zor_free_expr(l1);
          zor_free_expr(l2);
        }
      } else {
        typed = false;
      }
      break;
    case INTRINSIC_AND:
    case INTRINSIC_OR:
    case INTRINSIC_EQV:
    case INTRINSIC_NEQV:
      if (op1->ts.type == BT_LOGICAL && op2->ts.type == BT_LOGICAL) {
        node->ts.type = BT_LOGICAL;
        node->ts.kind = zor_default_logical_kind();
      } else {
        typed = false;
      }
      break;
    case INTRINSIC_NOT:
      if (op1->ts.type == BT_LOGICAL) {
        node->ts.type = BT_LOGICAL;
        node->ts.kind = zor_default_logical_kind();
      } else {
        typed = false;
      }
      break;
    case INTRINSIC_GT:
    case INTRINSIC_GE:
    case INTRINSIC_LT:
    case INTRINSIC_LE:
      // An ordering of COMPLEX values gets its LOGICAL type but is not folded, because relational
      // would stop with an internal error on it. The node is returned unfolded.
      if (op1->ts.type == BT_COMPLEX || op2->ts.type == BT_COMPLEX) {
        node->ts.type = BT_LOGICAL;
        node->ts.kind = zor_default_logical_kind();
        fold = false;
        break;
      }
      [[fallthrough]];
    case INTRINSIC_EQ:
    case INTRINSIC_NE:
      if (op1->ts.type == BT_CHARACTER && op2->ts.type == BT_CHARACTER) {
        // compared as they are
      } else if (zor_numeric_type(op1->ts.type) && zor_numeric_type(op2->ts.type)) {
        zor_type_convert_binary(node);
        typed = node->ts.type != BT_UNKNOWN;
      } else {
        typed = false;
      }
      // The conversion left the common numeric type of the operands in the node; the comparison
      // itself is LOGICAL, so that type is cleared first.
      if (typed) {
        zor_clear_ts(&node->ts);
        node->ts.type = BT_LOGICAL;
        node->ts.kind = zor_default_logical_kind();
      }
      break;
    // A user operator has no folding rule and no type here; the node is returned as built.
    case INTRINSIC_USER:
      fold = false;
      break;
    default:
      zor_internal_error("eval_intrinsic(): Bad operator");
  }
  // Operands that do not suit the operator are not reported here. The node comes back with its
  // type cleared, and the operands stay in it.
  if (!typed) {
    zor_clear_ts(&node->ts);
    fold = false;
  }
  // Conversions replace operand contents in place; the pointers stay.
  op1 = node->value.op.op1;
  op2 = node->value.op.op2;
  // Excludes COMPLEX exponents, for which arith_power has no case.
  if (op == INTRINSIC_POWER && op2->ts.type != BT_INTEGER && op2->ts.type != BT_REAL)
    fold = false;

  // The folded value shares nothing with the operands, so the node can be freed together with
  // them. If folding failed, the result is none and the operands are gone as well.
  if (fold && foldable_operand(op1) && foldable_operand(op2)) {
    zor_expr *r = fold_any(f, op1, op2);
    zor_free_expr(node);
    return r;
  }

  if (unary) {
    node->rank = op1->rank;
  } else {
    // A scalar combined with an array takes the array's rank. With two arrays, the rank is left as
    // zor_get_expr set it.
    bool r1 = op1->rank != 0, r2 = op2->rank != 0;
    if (r1 && !r2) node->rank = op1->rank;
    else if (r2 && !r1) node->rank = op2->rank;
  }
  return node;
}

// Each entry point pairs an operator code with its folding function. The code decides the typing
// and the function the value, so the two must match. Operands passed in belong to the call and
// must not be used afterwards.
zor_expr *zor_uplus(zor_expr *op1) { return eval_intrinsic(INTRINSIC_UPLUS, arith_uplus, op1, nullptr); }
zor_expr *zor_uminus(zor_expr *op1) { return eval_intrinsic(INTRINSIC_UMINUS, arith_uminus, op1, nullptr); }
zor_expr *zor_add(zor_expr *a, zor_expr *b) { return eval_intrinsic(INTRINSIC_PLUS, arith_plus, a, b); }
zor_expr *zor_subtract(zor_expr *a, zor_expr *b) { return eval_intrinsic(INTRINSIC_MINUS, arith_minus, a, b); }
zor_expr *zor_multiply(zor_expr *a, zor_expr *b) { return eval_intrinsic(INTRINSIC_TIMES, arith_times, a, b); }
zor_expr *zor_divide(zor_expr *a, zor_expr *b) { return eval_intrinsic(INTRINSIC_DIVIDE, arith_divide, a, b); }
zor_expr *zor_power(zor_expr *a, zor_expr *b) { return eval_intrinsic(INTRINSIC_POWER, arith_power, a, b); }
zor_expr *zor_concat(zor_expr *a, zor_expr *b) { return eval_intrinsic(INTRINSIC_CONCAT, arith_concat, a, b); }
zor_expr *zor_and(zor_expr *a, zor_expr *b) { return eval_intrinsic(INTRINSIC_AND, arith_and, a, b); }
zor_expr *zor_or(zor_expr *a, zor_expr *b) { return eval_intrinsic(INTRINSIC_OR, arith_or, a, b); }
zor_expr *zor_eqv(zor_expr *a, zor_expr *b) { return eval_intrinsic(INTRINSIC_EQV, arith_eqv, a, b); }
zor_expr *zor_neqv(zor_expr *a, zor_expr *b) { return eval_intrinsic(INTRINSIC_NEQV, arith_neqv, a, b); }
zor_expr *zor_not(zor_expr *op1) { return eval_intrinsic(INTRINSIC_NOT, arith_not, op1, nullptr); }
zor_expr *zor_eq(zor_expr *a, zor_expr *b) { return eval_intrinsic(INTRINSIC_EQ, arith_eq, a, b); }
zor_expr *zor_ne(zor_expr *a, zor_expr *b) { return eval_intrinsic(INTRINSIC_NE, arith_ne, a, b); }
zor_expr *zor_gt(zor_expr *a, zor_expr *b) { return eval_intrinsic(INTRINSIC_GT, arith_gt, a, b); }
zor_expr *zor_ge(zor_expr *a, zor_expr *b) { return eval_intrinsic(INTRINSIC_GE, arith_ge, a, b); }
zor_expr *zor_lt(zor_expr *a, zor_expr *b) { return eval_intrinsic(INTRINSIC_LT, arith_lt, a, b); }
zor_expr *zor_le(zor_expr *a, zor_expr *b) { return eval_intrinsic(INTRINSIC_LE, arith_le, a, b); }
