// Big reals: real constants held exactly in the formats of the real kinds.
//
// A real value is a bignum whose magnitude is the mantissa, with the sign,
// the biased exponent and the format in the record's real fields.  Every
// operation computes its result exactly (or with a sticky bit standing for
// everything below the rounding position) and then rounds once, to
// nearest with ties to even, through `clamp_range`, which also produces the
// subnormal numbers, the underflow to zero and the overflow to infinity.
//
// Internally a finite value is handled as M * 2^e, with e the exponent of
// the mantissa's lowest bit (`lsb_exponent`); exponents are 64-bit so that
// scaling by any machine integer cannot overflow them.  After the exact
// operations come the conversions from and to decimal text and the
// elementary functions (exponential, logarithm, trigonometric, hyperbolic,
// real powers), which are computed at a working precision above the
// format's and rounded once at the end.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "arith/arith.h"

zor_ff zor_real_kinds[] = {
    {4, 2, END_LITTLE, 32, 0, 1, 8, 127, 255, 9, 23, MSB_IMPLICIT, 0, 0, 0, 0, 0},
    {8, 2, END_LITTLE, 64, 0, 1, 11, 1023, 2047, 12, 52, MSB_IMPLICIT, 0, 0, 0, 0, 0},
    {10, 2, END_LITTLE, 80, 0, 1, 15, 16383, 32767, 16, 64, MSB_EXPLICIT, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

static zor_ff super;

bignum bg_pi, bg_half_pi, bg_two_pi, bg_e, bg_ln2, bg_ln10;
zor_locus *zor_arithmetic_locus;

// ---------------------------------------------------------------------------
// Formats
// ---------------------------------------------------------------------------

static void init_floatformat(zor_ff *ff) {
  ff->digits = ff->msb == MSB_IMPLICIT ? ff->man_len + 1 : ff->man_len;
  ff->min_exponent = 2 - ff->exp_bias;
  ff->max_exponent = ff->exp_nan - ff->exp_bias;
  int r1 = static_cast<int>((ff->exp_nan - ff->exp_bias) * 0.301029995664);
  int r2 = static_cast<int>((ff->exp_bias - 2) * 0.301029995664);
  ff->range = r1 < r2 ? r1 : r2;
  int bits = ff->msb == MSB_EXPLICIT ? ff->man_len - 1 : ff->man_len;
  ff->precision = static_cast<int>(bits * 0.301029995664);
  if (ff->radix == 10 || ff->radix == 100) ff->precision++;
}

// A format with an explicit leading bit and no memory image.
static void make_work_format(zor_ff *ff, int kind, int exp_len, int digits) {
  std::memset(ff, 0, sizeof *ff);
  ff->kind = kind;
  ff->radix = 2;
  ff->exp_len = exp_len;
  ff->exp_nan = (1 << exp_len) - 1;
  ff->exp_bias = ff->exp_nan / 2;
  ff->man_len = digits;
  ff->msb = MSB_EXPLICIT;
  init_floatformat(ff);
}

static void init_super() {
  zor_ff *widest = &zor_real_kinds[0];
  for (zor_ff *f = zor_real_kinds; f->kind != 0; f++)
    if (f->kind > widest->kind) widest = f;
  make_work_format(&super, -1, widest->exp_len + 4, widest->man_len + 6);
}

zor_ff *zor_get_ff(int kind) {
  for (zor_ff *f = zor_real_kinds; f->kind != 0; f++)
    if (f->kind == kind) return f;
  zor_internal_error("zor_get_ff(): Bad kind");
}

zor_ff *bg_super_ff() { return &super; }

// ---------------------------------------------------------------------------
// Mantissa helpers (reading the digits of a canonical bignum directly)
// ---------------------------------------------------------------------------

static long mbits(bignum x) {
  int top = x->num_comps - 1;
  comp d = x->comps[top];
  long n = 15L * top;
  while (d) {
    n++;
    d >>= 1;
  }
  return n;
}

static bool mzero(bignum x) { return x->num_comps == 1 && x->comps[0] == 0; }

static bool mbit(bignum x, long i) {
  if (i < 0) return false;
  long d = i / 15;
  if (d >= x->num_comps) return false;
  return (x->comps[d] >> (i % 15)) & 1;
}

static bool mlow_nonzero(bignum x, long k) {
  long full = k / 15;
  for (long i = 0; i < full && i < x->num_comps; i++)
    if (x->comps[i]) return true;
  if (full < x->num_comps && k % 15)
    if (x->comps[full] & ((1 << (k % 15)) - 1)) return true;
  return false;
}

static long mtrailing_zeros(bignum x) {
  long n = 0;
  for (int i = 0; i < x->num_comps; i++) {
    comp d = x->comps[i];
    if (d == 0) {
      n += 15;
      continue;
    }
    while (!(d & 1)) {
      n++;
      d >>= 1;
    }
    return n;
  }
  return n;
}

static bignum mshift(bignum x, long n) {
  if (n == 0) return x;
  if (n > INT_MAX || n < -INT_MAX) zor_internal_error("mshift(): shift too large");
  return bi_shift_magnitude(x, static_cast<int>(n));
}

// ---------------------------------------------------------------------------
// Warnings
// ---------------------------------------------------------------------------

void zor_zero_division(zor_locus *where) {
  zor_warning(133, "Integer division by zero at %L", where);
}

static void arithmetic_warning(awarn kind) {
  zor_locus *where = zor_arithmetic_locus;
  if (where == nullptr) return;
  zor_arithmetic_locus = nullptr;
  switch (kind) {
    case AWARN_OVERFLOW:
      zor_warning(128, "Arithmetic overflow at %L", where);
      break;
    case AWARN_ZERODIV:
      zor_zero_division(where);
      break;
    case AWARN_INVALID:
      zor_warning(130, "Invalid arithmetic operation at %L", where);
      break;
  }
}

// ---------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------

// Gives the magnitude m (consumed, non-negative) the real fields.
static bignum make_real(bignum m, long e, int sign, zor_ff *ff) {
  m = big_clone(m);
  m->real_exp = static_cast<int>(e);
  m->real_sign = sign;
  m->ff = ff;
  return m;
}

static bignum make_zero(zor_ff *ff, int sign) {
  return make_real(int_to_bi(0), 0, sign, ff);
}

static bignum make_infinity(zor_ff *ff, int sign) {
  bignum m = ff->msb == MSB_EXPLICIT ? bi_2n(ff->digits - 1) : int_to_bi(0);
  return make_real(m, ff->exp_nan, sign, ff);
}

// The quiet NaN: the top stored mantissa bit set (below the explicit
// integer bit of an explicit format).
static bignum make_nan(zor_ff *ff) {
  bignum m = bi_2n(ff->digits - 2);
  if (ff->msb == MSB_EXPLICIT) m = bi_add(m, bi_2n(ff->digits - 1));
  return make_real(m, ff->exp_nan, 1, ff);
}

static int sign_of(bignum x) { return x->real_sign < 0 ? -1 : 1; }

ff_class bg_real_type(bignum x) {
  zor_ff *ff = x->ff;
  if (x->real_exp == ff->exp_nan) {
    if (ff->msb == MSB_IMPLICIT) return mzero(x) ? FF_INFINITY : FF_NAN;
    bool inf = mbits(x) == ff->digits && !mlow_nonzero(x, ff->digits - 1);
    return inf ? FF_INFINITY : FF_NAN;
  }
  if (x->real_exp != 0) return FF_NORMAL;
  return mzero(x) ? FF_ZERO : FF_DENORMAL;
}

static bool is_finite_nonzero(bignum x) {
  ff_class c = bg_real_type(x);
  return c == FF_NORMAL || c == FF_DENORMAL;
}

static long lsb_exponent(bignum x) {
  long e = x->real_exp == 0 ? 1 : x->real_exp;
  return e - x->ff->exp_bias - x->ff->digits + 1;
}

// The mantissa of x as an integer (a new reference; x is kept).
static bignum mantissa(bignum x) {
  bignum m = big_clone(big_copy(x));
  m->sign = 1;
  return m;
}

bignum bg_get_exceptional(ff_class cls, int kind, int sign) {
  zor_ff *ff = zor_get_ff(kind);
  switch (cls) {
    case FF_ZERO:
      return make_zero(ff, sign);
    case FF_INFINITY:
      return make_infinity(ff, sign);
    case FF_NAN:
      return make_nan(ff);
    default:
      zor_internal_error("zor_get_exceptional(): Bad type");
  }
}


// ---------------------------------------------------------------------------
// Rounding into the format
// ---------------------------------------------------------------------------

// Rounds M * 2^(E - bias - digits + 1) (M consumed, non-negative, of any
// length) once to nearest, ties to even, into ff, with the sign.  The
// rounding position is the format's lowest bit at the value's scale, or
// the lowest subnormal bit, whichever is higher, so that a subnormal
// result is rounded only once.  Overflow gives the infinity and
// AWARN_OVERFLOW; underflow gives a subnormal or a zero silently.
static bignum clamp_range(bignum m, long e_biased, int sign, zor_ff *ff) {
  if (mzero(m)) {
    big_free(m);
    return make_zero(ff, sign);
  }
  long digits = ff->digits;
  long b = mbits(m);
  long k = b - digits;
  if (e_biased + k < 1) k = 1 - e_biased;
  long e = e_biased + k;
  if (k > 0) {
    if (k > b) {
      big_free(m);
      return make_zero(ff, sign);
    }
    bool round = mbit(m, k - 1);
    bool sticky = mlow_nonzero(m, k - 1);
    m = mshift(m, -k);
    if (round && (sticky || mbit(m, 0))) m = bi_int_add(m, 1);
    if (mbits(m) > digits) {
      m = mshift(m, -1);
      e++;
    }
  } else if (k < 0) {
    if (e >= ff->exp_nan) {
      big_free(m);
      arithmetic_warning(AWARN_OVERFLOW);
      return make_infinity(ff, sign);
    }
    m = mshift(m, -k);
  }
  if (e >= ff->exp_nan) {
    big_free(m);
    arithmetic_warning(AWARN_OVERFLOW);
    return make_infinity(ff, sign);
  }
  if (mzero(m)) {
    big_free(m);
    return make_zero(ff, sign);
  }
  if (e == 1 && mbits(m) < digits) e = 0;
  return make_real(m, e, sign, ff);
}

static bignum round_real(bignum m, long lsb_exp, int sign, zor_ff *ff) {
  long e = lsb_exp + ff->exp_bias + ff->digits - 1;
  // Keeps the biased exponent inside what the shift routines take; a value
  // this far out of range is decided by its magnitude alone.
  long top = lsb_exp + (mzero(m) ? 0 : mbits(m));
  if (!mzero(m) && top > 4L * ff->exp_nan + 64) {
    big_free(m);
    arithmetic_warning(AWARN_OVERFLOW);
    return make_infinity(ff, sign);
  }
  if (!mzero(m) && top < -4L * ff->exp_nan - 4L * ff->digits - 64) {
    big_free(m);
    return make_zero(ff, sign);
  }
  return clamp_range(m, e, sign, ff);
}

// a / b * 2^lsb_exp (a, b consumed, b > 0), rounded once: the quotient is
// taken to at least two bits beyond the format and a nonzero remainder
// joins it as a sticky bit.
static bignum round_quotient(bignum a, bignum b, long lsb_exp, int sign, zor_ff *ff) {
  if (mzero(a)) {
    big_free(a);
    big_free(b);
    return make_zero(ff, sign);
  }
  long s = ff->digits + 2 + mbits(b) - mbits(a);
  if (s < 0) s = 0;
  bignum q, r;
  bi_divmod(mshift(a, s), b, &q, &r);
  if (!bi_is_zero(r)) {
    q = bi_int_add(mshift(q, 1), 1);
    s++;
  }
  return round_real(q, lsb_exp - s, sign, ff);
}

// Integer square root: floor(sqrt(n)), n consumed, n >= 0.
static bignum isqrt(bignum n) {
  if (mzero(n)) return n;
  long b = mbits(n);
  bignum x = bi_2n(static_cast<int>((b + 1) / 2));
  for (;;) {
    bignum y = mshift(bi_add(big_copy(x), bi_divide(big_copy(n), big_copy(x))), -1);
    if (bi_compare(big_copy(y), big_copy(x)) >= 0) {
      big_free(y);
      break;
    }
    big_free(x);
    x = y;
  }
  big_free(n);
  return x;
}

// sqrt(s * 2^lsb_exp) (s consumed, positive), rounded once.
static bignum round_sqrt(bignum s, long lsb_exp, zor_ff *ff) {
  if (lsb_exp & 1) {
    s = mshift(s, 1);
    lsb_exp--;
  }
  long t = 2 * (ff->digits + 2) - mbits(s);
  if (t < 0) t = 0;
  t += t & 1;
  s = mshift(s, t);
  lsb_exp -= t;
  bignum r = isqrt(big_copy(s));
  bignum rem = bi_subtract(s, bi_square(big_copy(r)));
  long e = lsb_exp / 2;
  if (!bi_is_zero(rem)) {
    r = bi_int_add(mshift(r, 1), 1);
    e--;
  }
  return round_real(r, e, 1, ff);
}

// ---------------------------------------------------------------------------
// Conversions
// ---------------------------------------------------------------------------

bignum bg_from_bi(bignum i, zor_ff *ff) {
  int sign = bi_is_negative(big_copy(i)) ? -1 : 1;
  return round_real(bi_abs(i), 0, sign, ff);
}

bignum bg_from_int(int n, zor_ff *ff) { return bg_from_bi(int_to_bi(n), ff); }

bignum bg_halves(int n, zor_ff *ff) {
  bignum i = int_to_bi(n);
  int sign = n < 0 ? -1 : 1;
  return round_real(bi_abs(i), -1, sign, ff);
}

bignum bg_to_bi(bignum x) {
  long e = lsb_exponent(x);
  int sign = sign_of(x);
  bignum m = mantissa(x);
  big_free(x);
  if (e >= 0) {
    m = mshift(m, e);
  } else {
    long b = mbits(m);
    if (-e > b) {
      big_free(m);
      return int_to_bi(0);
    }
    bool half = mbit(m, -e - 1);
    m = mshift(m, e);
    if (half) m = bi_int_add(m, 1);
  }
  return sign < 0 ? bi_negate(m) : m;
}

int bg_to_int(bignum x) { return bi_to_int(bg_to_bi(x)); }

bignum bg_convert(bignum x, zor_ff *ff) {
  if (x->ff == ff) return x;
  ff_class c = bg_real_type(x);
  int sign = sign_of(x);
  if (c == FF_NAN) {
    big_free(x);
    return make_nan(ff);
  }
  if (c == FF_INFINITY || c == FF_ZERO) {
    big_free(x);
    return c == FF_ZERO ? make_zero(ff, sign) : make_infinity(ff, sign);
  }
  long e = lsb_exponent(x);
  bignum m = mantissa(x);
  big_free(x);
  return round_real(m, e, sign, ff);
}

// ---------------------------------------------------------------------------
// Arithmetic
// ---------------------------------------------------------------------------

// The NaN an operation with a NaN operand returns: the NaN operand, or of
// two NaNs the one with the larger mantissa.
static bignum nan_result(bignum a, bignum b) {
  bool an = bg_real_type(a) == FF_NAN, bn = bg_real_type(b) == FF_NAN;
  if (!an && !bn) zor_internal_error("nan_result(): Bad float class");
  bignum keep;
  if (an && bn)
    keep = bi_compare(mantissa(a), mantissa(b)) >= 0 ? a : b;
  else
    keep = an ? a : b;
  bignum r = big_clone(big_copy(keep));
  r->real_exp = r->ff->exp_nan;
  big_free(a);
  big_free(b);
  return r;
}

static bignum with_sign(bignum x, int sign) {
  x = big_clone(x);
  x->real_sign = sign;
  return x;
}

static bignum sum_diff(bignum a, bignum b, bool subtract) {
  if (a->ff != b->ff) zor_internal_error("sum_diff(): Different formats");
  zor_ff *ff = a->ff;
  ff_class ca = bg_real_type(a), cb = bg_real_type(b);
  if (ca == FF_NAN || cb == FF_NAN) return nan_result(a, b);
  int sa = sign_of(a), sb = subtract ? -sign_of(b) : sign_of(b);
  if (ca == FF_INFINITY || cb == FF_INFINITY) {
    if (ca == FF_INFINITY && cb == FF_INFINITY && sa != sb) {
      big_free(a);
      big_free(b);
      return make_nan(ff);
    }
    if (ca == FF_INFINITY) {
      big_free(b);
      return a;
    }
    big_free(a);
    return with_sign(b, sb);
  }
  if (ca == FF_ZERO && cb == FF_ZERO) {
    big_free(a);
    big_free(b);
    return make_zero(ff, sa < 0 && sb < 0 ? -1 : 1);
  }
  if (ca == FF_ZERO) {
    big_free(a);
    return with_sign(b, sb);
  }
  if (cb == FF_ZERO) {
    big_free(b);
    return a;
  }
  long ea = lsb_exponent(a), eb = lsb_exponent(b);
  bignum ma = mantissa(a), mb = mantissa(b);
  big_free(a);
  big_free(b);
  // An operand lying wholly below the other's lowest bit by two places
  // only decides the rounding direction: it stands in as one bit there.
  if (eb + mbits(mb) <= ea - 2) {
    big_free(mb);
    mb = int_to_bi(1);
    eb = ea - 3;
  } else if (ea + mbits(ma) <= eb - 2) {
    big_free(ma);
    ma = int_to_bi(1);
    ea = eb - 3;
  }
  long e = ea < eb ? ea : eb;
  ma = mshift(ma, ea - e);
  mb = mshift(mb, eb - e);
  if (sa < 0) ma = bi_negate(ma);
  if (sb < 0) mb = bi_negate(mb);
  bignum s = bi_add(ma, mb);
  int sign = bi_is_negative(big_copy(s)) ? -1 : 1;
  return round_real(bi_abs(s), e, sign, ff);
}

bignum bg_add(bignum a, bignum b) { return sum_diff(a, b, false); }
bignum bg_subtract(bignum a, bignum b) { return sum_diff(a, b, true); }

bignum bg_multiply(bignum a, bignum b) {
  if (a->ff != b->ff) zor_internal_error("bg_multiply(): Different formats");
  zor_ff *ff = a->ff;
  ff_class ca = bg_real_type(a), cb = bg_real_type(b);
  if (ca == FF_NAN || cb == FF_NAN) return nan_result(a, b);
  int sign = sign_of(a) * sign_of(b);
  if (ca == FF_INFINITY || cb == FF_INFINITY) {
    bool zero = ca == FF_ZERO || cb == FF_ZERO;
    big_free(a);
    big_free(b);
    return zero ? make_nan(ff) : make_infinity(ff, sign);
  }
  if (ca == FF_ZERO || cb == FF_ZERO) {
    big_free(a);
    big_free(b);
    return make_zero(ff, sign);
  }
  long e = lsb_exponent(a) + lsb_exponent(b);
  bignum m = bi_multiply(mantissa(a), mantissa(b));
  big_free(a);
  big_free(b);
  return round_real(m, e, sign, ff);
}

bignum bg_divide(bignum a, bignum b) {
  if (a->ff != b->ff) zor_internal_error("bg_multiply(): Different formats");
  zor_ff *ff = a->ff;
  ff_class ca = bg_real_type(a), cb = bg_real_type(b);
  if (ca == FF_NAN || cb == FF_NAN) return nan_result(a, b);
  int sign = sign_of(a) * sign_of(b);
  if (ca == FF_INFINITY && cb == FF_INFINITY) {
    big_free(a);
    big_free(b);
    arithmetic_warning(AWARN_INVALID);
    return make_nan(ff);
  }
  if (cb == FF_ZERO) {
    big_free(a);
    big_free(b);
    if (ca == FF_ZERO) {
      arithmetic_warning(AWARN_INVALID);
      return make_nan(ff);
    }
    arithmetic_warning(AWARN_ZERODIV);
    return make_infinity(ff, sign);
  }
  if (cb == FF_INFINITY || ca == FF_ZERO || ca == FF_INFINITY) {
    bool inf = ca == FF_INFINITY;
    big_free(a);
    big_free(b);
    return inf ? make_infinity(ff, sign) : make_zero(ff, sign);
  }
  long e = lsb_exponent(a) - lsb_exponent(b);
  bignum ma = mantissa(a), mb = mantissa(b);
  big_free(a);
  big_free(b);
  return round_quotient(ma, mb, e, sign, ff);
}

bignum bg_add_int(bignum a, int n) { return bg_add(a, bg_from_int(n, a->ff)); }
bignum bg_multiply_int(bignum a, int n) { return bg_multiply(a, bg_from_int(n, a->ff)); }
bignum bg_divide_int(bignum a, int n) { return bg_divide(a, bg_from_int(n, a->ff)); }

bignum bg_negate(bignum x) {
  if (bg_real_type(x) == FF_NAN) return x;
  return with_sign(x, -sign_of(x));
}

bignum bg_abs(bignum x) {
  if (bg_real_type(x) == FF_NAN) return x;
  return with_sign(x, 1);
}

// The exact remainder a - trunc(a/p)*p, which is always representable:
// both mantissas are brought to the lower of the two lowest-bit exponents
// and divided as integers.
bignum bg_mod(bignum a, bignum p) {
  zor_ff *ff = a->ff;
  ff_class ca = bg_real_type(a), cp = bg_real_type(p);
  if (ca == FF_NAN || cp == FF_NAN) return bg_convert(nan_result(a, p), ff);
  if (ca == FF_INFINITY || cp == FF_ZERO) {
    big_free(a);
    big_free(p);
    arithmetic_warning(AWARN_INVALID);
    return make_nan(ff);
  }
  if (ca == FF_ZERO || cp == FF_INFINITY) {
    big_free(p);
    return a;
  }
  int sign = sign_of(a);
  long ea = lsb_exponent(a), ep = lsb_exponent(p);
  bignum ma = mantissa(a), mp = mantissa(p);
  big_free(a);
  big_free(p);
  if (ea + mbits(ma) < ep) {  // abs(a) < abs(p)
    big_free(mp);
    return round_real(ma, ea, sign, ff);
  }
  long e = ea < ep ? ea : ep;
  ma = mshift(ma, ea - e);
  mp = mshift(mp, ep - e);
  return round_real(bi_rem(ma, mp), e, sign, ff);
}

bignum bg_modulo(bignum a, bignum p) {
  int sp = sign_of(p);
  bool keep_p = is_finite_nonzero(p);
  bignum pc = big_copy(p);
  bignum r = bg_mod(a, p);
  if (keep_p && is_finite_nonzero(r) && sign_of(r) != sp) return bg_add(r, pc);
  big_free(pc);
  if (bg_real_type(r) == FF_ZERO) r = with_sign(r, 1);  // a - a is +0
  return r;
}

// ---------------------------------------------------------------------------
// Comparison
// ---------------------------------------------------------------------------

// -1, 0 or +1 for the ordering of two values that are not NaNs.
static int compare_values(bignum a, bignum b) {
  if (a->ff != b->ff) zor_internal_error("bg_compare(): Different formats");
  ff_class ca = bg_real_type(a), cb = bg_real_type(b);
  int sa = sign_of(a), sb = sign_of(b);
  if (ca == FF_INFINITY || cb == FF_INFINITY) {
    if (ca == FF_INFINITY && cb == FF_INFINITY) return sa == sb ? 0 : sa;
    return ca == FF_INFINITY ? sa : -sb;
  }
  if (ca == FF_ZERO || cb == FF_ZERO) {
    if (ca == FF_ZERO && cb == FF_ZERO) return 0;
    return ca == FF_ZERO ? -sb : sa;
  }
  if (sa != sb) return sa;
  long ta = lsb_exponent(a) + mbits(a), tb = lsb_exponent(b) + mbits(b);
  int c;
  if (ta != tb) {
    c = ta > tb ? 1 : -1;
  } else {
    long ea = lsb_exponent(a), eb = lsb_exponent(b), e = ea < eb ? ea : eb;
    c = bi_compare(mshift(mantissa(a), ea - e), mshift(mantissa(b), eb - e));
  }
  return sa < 0 ? -c : c;
}

int bg_compare(bignum a, bignum b) {
  int c = compare_values(a, b);
  big_free(a);
  big_free(b);
  return c;
}

// Compares two values for a predicate: 2 when either is a NaN.
static int compare_ordered(bignum a, bignum b) {
  int c = 2;
  if (bg_real_type(a) != FF_NAN && bg_real_type(b) != FF_NAN) c = compare_values(a, b);
  big_free(a);
  big_free(b);
  return c;
}

int bg_compare_eq(bignum a, bignum b) { return compare_ordered(a, b) == 0; }
int bg_compare_ne(bignum a, bignum b) {
  int c = compare_ordered(a, b);
  return c == 1 || c == -1;
}
int bg_compare_lt(bignum a, bignum b) { return compare_ordered(a, b) == -1; }
int bg_compare_le(bignum a, bignum b) {
  int c = compare_ordered(a, b);
  return c == -1 || c == 0;
}
int bg_compare_gt(bignum a, bignum b) { return compare_ordered(a, b) == 1; }
int bg_compare_ge(bignum a, bignum b) {
  int c = compare_ordered(a, b);
  return c == 1 || c == 0;
}

// The integer is converted exactly into the working format, which holds
// every machine integer and every value of the kinds.
int bg_compare_int(bignum a, int n) {
  if (bg_real_type(a) == FF_NAN) {
    big_free(a);
    return 0;
  }
  zor_ff *wide = a->ff->digits >= 32 ? a->ff : &super;
  bignum x = bg_convert(a, wide);
  bignum y = bg_from_int(n, wide);
  return bg_compare(x, y);
}

// ---------------------------------------------------------------------------
// Integral parts
// ---------------------------------------------------------------------------

enum integral_mode { INT_TRUNC, INT_ROUND, INT_FLOOR, INT_CEILING };

static bignum integral_part(bignum x, integral_mode mode) {
  if (!is_finite_nonzero(x)) return x;
  long f = -lsb_exponent(x);
  if (f <= 0) return x;
  zor_ff *ff = x->ff;
  int sign = sign_of(x);
  bignum m = mantissa(x);
  big_free(x);
  bool half = mbit(m, f - 1);
  bool fraction = mlow_nonzero(m, f);
  bignum q = f > mbits(m) ? (big_free(m), int_to_bi(0)) : mshift(m, -f);
  bool up = false;
  switch (mode) {
    case INT_TRUNC:
      break;
    case INT_ROUND:
      up = half;
      break;
    case INT_FLOOR:
      up = fraction && sign < 0;
      break;
    case INT_CEILING:
      up = fraction && sign > 0;
      break;
  }
  if (up) q = bi_int_add(q, 1);
  return round_real(q, 0, sign, ff);
}

bignum bg_trunc(bignum x) { return integral_part(x, INT_TRUNC); }
bignum bg_round(bignum x) { return integral_part(x, INT_ROUND); }
bignum bg_floor(bignum x) { return integral_part(x, INT_FLOOR); }
bignum bg_ceiling(bignum x) { return integral_part(x, INT_CEILING); }

// ---------------------------------------------------------------------------
// Model functions
// ---------------------------------------------------------------------------

bignum bg_nearest(bignum x, int s) {
  ff_class c = bg_real_type(x);
  if (c == FF_NAN || c == FF_INFINITY) return x;
  zor_ff *ff = x->ff;
  int sign = sign_of(x);
  bool up = s > 0 ? sign > 0 : sign < 0;
  if (c == FF_ZERO) {
    big_free(x);
    return make_real(int_to_bi(1), 0, up ? sign : -sign, ff);
  }
  long e = lsb_exponent(x);
  bignum m = mantissa(x);
  long E = x->real_exp;
  big_free(x);
  if (up) return round_real(bi_int_add(m, 1), e, sign, ff);
  if (E > 1 && mbits(m) == ff->digits && !mlow_nonzero(m, ff->digits - 1)) {
    // The gap below a power of two is half the gap above it.
    big_free(m);
    return round_real(bi_int_subtract(bi_2n(ff->digits), 1), e - 1, sign, ff);
  }
  return round_real(bi_int_subtract(m, 1), e, sign, ff);
}

bignum bg_tiny(zor_ff *ff) { return make_real(bi_2n(ff->digits - 1), 1, 1, ff); }

bignum bg_huge(zor_ff *ff) {
  return make_real(bi_int_subtract(bi_2n(ff->digits), 1), ff->exp_bias + ff->max_exponent - 1, 1,
                   ff);
}

bignum bg_epsilon(zor_ff *ff) { return round_real(int_to_bi(1), 1 - ff->digits, 1, ff); }

bignum bi_huge(int kind) { return bi_int_subtract(bi_2n(zor_bit_size(kind) - 1), 1); }

bignum bg_spacing(bignum x) {
  ff_class c = bg_real_type(x);
  if (c == FF_NAN || c == FF_INFINITY) return x;
  zor_ff *ff = x->ff;
  if (c != FF_NORMAL) {
    big_free(x);
    return bg_tiny(ff);
  }
  long e = lsb_exponent(x) + ff->digits - mbits(x);
  big_free(x);
  bignum r = round_real(int_to_bi(1), e, 1, ff);
  if (bg_real_type(r) != FF_NORMAL) {
    big_free(r);
    return bg_tiny(ff);
  }
  return r;
}

bignum bg_rrspacing(bignum x) {
  ff_class c = bg_real_type(x);
  if (c == FF_NAN) return x;
  zor_ff *ff = x->ff;
  if (c == FF_ZERO || c == FF_INFINITY) {
    big_free(x);
    return make_zero(ff, 1);
  }
  bignum m = mantissa(x);
  big_free(x);
  m = mshift(m, ff->digits - mbits(m));
  return round_real(m, 0, 1, ff);
}

bignum bg_scale(bignum x, int i) {
  if (!is_finite_nonzero(x)) return x;
  long e = lsb_exponent(x) + i;
  int sign = sign_of(x);
  zor_ff *ff = x->ff;
  bignum m = mantissa(x);
  big_free(x);
  return round_real(m, e, sign, ff);
}

int bg_exponent(bignum x) {
  ff_class c = bg_real_type(x);
  int r = 0;
  if (c == FF_NAN || c == FF_INFINITY) r = INT_MAX;
  if (c == FF_NORMAL || c == FF_DENORMAL) r = static_cast<int>(lsb_exponent(x) + mbits(x));
  big_free(x);
  return r;
}

bignum bg_fraction(bignum x) {
  ff_class c = bg_real_type(x);
  if (c == FF_NAN || c == FF_INFINITY) return x;
  zor_ff *ff = x->ff;
  if (c == FF_ZERO) {
    big_free(x);
    return make_zero(ff, 1);
  }
  int sign = sign_of(x);
  bignum m = mantissa(x);
  big_free(x);
  long b = mbits(m);
  return round_real(m, -b, sign, ff);
}

bignum bg_set_exponent(bignum x, int i) {
  if (!is_finite_nonzero(x)) return x;
  zor_ff *ff = x->ff;
  int sign = sign_of(x);
  bignum m = mantissa(x);
  big_free(x);
  long b = mbits(m);
  return round_real(m, static_cast<long>(i) - b, sign, ff);
}

// ---------------------------------------------------------------------------
// Integer powers
// ---------------------------------------------------------------------------

bignum bg_pow_int(bignum x, int n) {
  zor_ff *ff = x->ff;
  long long k = n;
  if (k < 0) {
    x = bg_divide(bg_from_int(1, ff), x);
    k = -k;
  }
  bignum result = bg_from_int(1, ff);
  for (;;) {
    if (k & 1) result = bg_multiply(result, big_copy(x));
    k >>= 1;
    if (k == 0) break;
    x = bg_multiply(big_copy(x), x);
  }
  big_free(x);
  return result;
}

bignum bg_pow(bignum x, bignum e) {
  zor_ff *ff = x->ff;
  bool negative = bi_is_negative(big_copy(e));
  e = bi_abs(e);
  ff_class c = bg_real_type(x);
  if (c == FF_ZERO) {
    int sign = sign_of(x);
    big_free(e);
    big_free(x);
    return negative ? make_infinity(ff, sign) : make_zero(ff, 1);
  }
  if (negative) x = bg_divide(bg_from_int(1, ff), x);
  bignum result = bg_from_int(1, ff);
  long bits = mbits(e);
  for (long i = 0; i < bits; i++) {
    if (mbit(e, i)) result = bg_multiply(result, big_copy(x));
    if (i + 1 < bits) x = bg_multiply(big_copy(x), x);
  }
  big_free(x);
  big_free(e);
  return result;
}

// ---------------------------------------------------------------------------
// Square root and hypotenuse
// ---------------------------------------------------------------------------

// The exact integer square root of the scaled mantissa, with a sticky bit
// for a nonzero remainder, rounded once.
bignum bg_sqrt(bignum x) {
  ff_class c = bg_real_type(x);
  if (c == FF_NAN || c == FF_ZERO) return x;
  zor_ff *ff = x->ff;
  if (sign_of(x) < 0) {
    big_free(x);
    arithmetic_warning(AWARN_INVALID);
    return make_nan(ff);
  }
  if (c == FF_INFINITY) return x;
  long e = lsb_exponent(x);
  bignum m = mantissa(x);
  big_free(x);
  return round_sqrt(m, e, ff);
}

// sqrt(a^2 + b^2) from the exact sum of squares.  When the smaller operand
// lies so far below the larger that its square cannot reach the rounding
// position, the result is the larger.
bignum bg_hypot(bignum a, bignum b) {
  zor_ff *ff = a->ff;
  ff_class ca = bg_real_type(a), cb = bg_real_type(b);
  if (ca == FF_INFINITY || cb == FF_INFINITY) {
    big_free(a);
    big_free(b);
    return make_infinity(ff, 1);
  }
  if (ca == FF_NAN || cb == FF_NAN) {
    big_free(a);
    big_free(b);
    return make_nan(ff);
  }
  if (ca == FF_ZERO && cb == FF_ZERO) {
    big_free(a);
    big_free(b);
    return make_zero(ff, 1);
  }
  if (ca == FF_ZERO || cb == FF_ZERO) {
    bignum other = ca == FF_ZERO ? b : a;
    big_free(ca == FF_ZERO ? a : b);
    return bg_convert(bg_abs(other), ff);
  }
  long ea = lsb_exponent(a), eb = lsb_exponent(b);
  bignum ma = mantissa(a), mb = mantissa(b);
  big_free(a);
  big_free(b);
  long ta = ea + mbits(ma), tb = eb + mbits(mb);
  long span = 2L * ff->digits + 8;
  if (tb + span < ta || ta + span < tb) {
    // The larger value plus less than a quarter of its lowest bit.
    bool a_big = ta > tb;
    bignum big = a_big ? ma : mb;
    long e = a_big ? ea : eb;
    big_free(a_big ? mb : ma);
    long shift = ff->digits + 4;
    big = bi_int_add(mshift(big, shift), 1);
    return round_real(big, e - shift, 1, ff);
  }
  long e = ea < eb ? ea : eb;
  ma = mshift(ma, ea - e);
  mb = mshift(mb, eb - e);
  bignum s = bi_add(bi_square(ma), bi_square(mb));
  return round_sqrt(s, 2 * e, ff);
}

// ---------------------------------------------------------------------------
// Memory images
// ---------------------------------------------------------------------------

static int image_byte(zor_ff *ff, int p) {
  return ff->endian == END_BIG ? p / 8 : ff->totalsize / 8 - 1 - p / 8;
}

static void set_image_bit(zor_ff *ff, unsigned char *mem, int p) {
  mem[image_byte(ff, p)] |= static_cast<unsigned char>(0x80 >> (p % 8));
}

static bool image_bit(zor_ff *ff, const unsigned char *mem, int p) {
  return mem[image_byte(ff, p)] & (0x80 >> (p % 8));
}

void zor_pack_real(bignum x, unsigned char *mem) {
  zor_ff *ff = x->ff;
  std::memset(mem, 0, ff->totalsize / 8);
  if (x->real_sign < 0) set_image_bit(ff, mem, ff->sign_start);
  for (int i = 0; i < ff->exp_len; i++)
    if ((x->real_exp >> (ff->exp_len - 1 - i)) & 1) set_image_bit(ff, mem, ff->exp_start + i);
  for (int i = 0; i < ff->man_len; i++)
    if (mbit(x, ff->man_len - 1 - i)) set_image_bit(ff, mem, ff->man_start + i);
  big_free(x);
}

bignum zor_unpack_real(const unsigned char *mem, zor_ff *ff) {
  int sign = image_bit(ff, mem, ff->sign_start) ? -1 : 1;
  int e = 0;
  for (int i = 0; i < ff->exp_len; i++) e = (e << 1) | image_bit(ff, mem, ff->exp_start + i);
  bignum m = int_to_bi(0);
  for (int i = 0; i < ff->man_len; i += 15) {
    int chunk = ff->man_len - i < 15 ? ff->man_len - i : 15;
    int v = 0;
    for (int j = 0; j < chunk; j++) v = (v << 1) | image_bit(ff, mem, ff->man_start + i + j);
    m = bi_int_add(mshift(m, chunk), v);
  }
  if (ff->msb == MSB_IMPLICIT && e != 0 && e != ff->exp_nan)
    m = bi_add(m, bi_2n(ff->digits - 1));
  return make_real(m, e, sign, ff);
}

// ---------------------------------------------------------------------------
// Owned references for the longer computations below
// ---------------------------------------------------------------------------

// Holds one reference; copies add one, destruction drops it.
class owned {
 public:
  bignum v = nullptr;
  owned() = default;
  explicit owned(bignum x) : v(x) {}
  owned(const owned &o) : v(o.v ? big_copy(o.v) : nullptr) {}
  owned(owned &&o) noexcept : v(o.v) { o.v = nullptr; }
  owned &operator=(owned o) {
    std::swap(v, o.v);
    return *this;
  }
  ~owned() {
    if (v) big_free(v);
  }
  bignum get() const { return big_copy(v); }  // a new reference
  bignum release() {
    bignum x = v;
    v = nullptr;
    return x;
  }
};

// An integer.
class inum : public owned {
 public:
  using owned::owned;
};

static inum operator+(const inum &a, const inum &b) { return inum(bi_add(a.get(), b.get())); }
static inum operator-(const inum &a, const inum &b) { return inum(bi_subtract(a.get(), b.get())); }
static inum operator*(const inum &a, const inum &b) { return inum(bi_multiply(a.get(), b.get())); }
static inum operator*(const inum &a, int b) { return inum(bi_int_multiply(a.get(), b)); }
static inum operator<<(const inum &a, long n) { return inum(mshift(a.get(), n)); }
static int cmp(const inum &a, const inum &b) { return bi_compare(a.get(), b.get()); }
static inum ipow10(long n) { return inum(bi_power(bi_10, static_cast<int>(n))); }

// A real value.
class wreal : public owned {
 public:
  using owned::owned;
};

static wreal operator+(const wreal &a, const wreal &b) { return wreal(bg_add(a.get(), b.get())); }
static wreal operator-(const wreal &a, const wreal &b) {
  return wreal(bg_subtract(a.get(), b.get()));
}
static wreal operator*(const wreal &a, const wreal &b) {
  return wreal(bg_multiply(a.get(), b.get()));
}
static wreal operator/(const wreal &a, const wreal &b) { return wreal(bg_divide(a.get(), b.get())); }
static wreal operator-(const wreal &a) { return wreal(bg_negate(a.get())); }
static wreal operator/(const wreal &a, long n) {
  return a / wreal(bg_from_bi(int64_to_bi(n), a.v->ff));
}
static wreal scaled(const wreal &a, long k) {
  if (!is_finite_nonzero(a.v)) return a;
  bignum x = a.get();
  long e = lsb_exponent(x) + k;
  int sign = sign_of(x);
  zor_ff *ff = x->ff;
  bignum m = mantissa(x);
  big_free(x);
  return wreal(round_real(m, e, sign, ff));
}
static wreal convert(const wreal &a, zor_ff *ff) { return wreal(bg_convert(a.get(), ff)); }
static wreal from_long(long n, zor_ff *ff) { return wreal(bg_from_bi(int64_to_bi(n), ff)); }
static bool is_zero(const wreal &a) { return bg_real_type(a.v) == FF_ZERO; }
static int sign_of(const wreal &a) { return sign_of(a.v); }
static wreal abs_of(const wreal &a) { return wreal(bg_abs(a.get())); }
static int cmp(const wreal &a, const wreal &b) { return bg_compare(a.get(), b.get()); }
// The exponent t with 2^(t-1) <= abs(a) < 2^t; a large negative number
// for a zero.
static long top_exponent(const wreal &a) {
  if (!is_finite_nonzero(a.v)) return -(1L << 40);
  return lsb_exponent(a.v) + mbits(a.v);
}
// The value I * 2^-f of a fixed-point integer, rounded into ff.
static wreal from_fixed(const inum &i, long f, zor_ff *ff) {
  bignum m = i.get();
  int sign = bi_is_negative(big_copy(m)) ? -1 : 1;
  return wreal(round_real(bi_abs(m), -f, sign, ff));
}

// ---------------------------------------------------------------------------
// Decimal input
// ---------------------------------------------------------------------------

// The most significant decimal digits that can matter to the rounding of
// a decimal number into ff: every midpoint between two neighbouring values
// of the format has fewer.  Digits beyond are replaced by one nonzero
// digit, which keeps the value on the same side of every midpoint.
static long decisive_digits(zor_ff *ff) {
  double subnormal_bits = ff->digits + ff->exp_bias;
  return static_cast<long>(0.302 * (ff->digits + 1) + 0.7 * subnormal_bits) + 10;
}

// Reads the decimal text into N * 10^q and rounds it once: N * 10^q
// exactly when q >= 0, else the quotient N / 10^-q taken far enough and
// with its remainder as a sticky bit.  A value whose decimal magnitude
// lies far outside the format is decided from the digit count alone.
bignum bg_from_string(const char *text, zor_ff *ff) {
  int sign = 1;
  std::string digits;
  long fraction_digits = 0;
  bool point = false, started = false, in_exponent = false, exponent_started = false;
  long exponent = 0;
  int exponent_sign = 1;
  constexpr long exponent_cap = 1000000000L;
  for (const char *p = text; *p; p++) {
    char c = *p;
    if (!in_exponent) {
      if ((c == '+' || c == '-') && !started) {
        sign = c == '-' ? -1 : 1;
        started = true;
      } else if (c >= '0' && c <= '9') {
        started = true;
        if (point) fraction_digits++;
        if (!(digits.empty() && c == '0')) digits.push_back(c);
      } else if (c == '.') {
        started = true;
        point = true;
      } else if (std::strchr("dDeEqQ", c)) {
        in_exponent = true;
      }
    } else {
      if ((c == '+' || c == '-') && !exponent_started) {
        exponent_sign = c == '-' ? -1 : 1;
        exponent_started = true;
      } else if (c >= '0' && c <= '9') {
        exponent_started = true;
        exponent = exponent * 10 + (c - '0');
        if (exponent > exponent_cap) exponent = exponent_cap;
      }
    }
  }
  if (digits.empty()) return make_zero(ff, sign);
  long q = exponent_sign * exponent - fraction_digits;
  size_t last = digits.find_last_not_of('0');
  q += static_cast<long>(digits.size() - 1 - last);
  digits.resize(last + 1);
  long n = static_cast<long>(digits.size());

  // 10^(n-1+q) <= value < 10^(n+q).
  if (n - 1 + q > ff->max_exponent * 0.30103 + 1) {
    arithmetic_warning(AWARN_OVERFLOW);
    return make_infinity(ff, sign);
  }
  if (n + q < (ff->min_exponent - ff->digits - 1) * 0.30103 - 2) return make_zero(ff, sign);

  long keep = decisive_digits(ff);
  if (n > keep) {
    q += n - keep - 1;
    digits.resize(keep);
    digits.push_back('1');
  }
  bignum value = bi_from_string(digits.c_str(), 10);
  if (q >= 0) return round_real(bi_multiply(value, ipow10(q).release()), 0, sign, ff);
  return round_quotient(value, ipow10(-q).release(), 0, sign, ff);
}

// ---------------------------------------------------------------------------
// Decimal output
// ---------------------------------------------------------------------------

// The shortest digit string that reads back to x, by free-format digit
// generation with exact integers.  value = r/s * 10^k throughout; m_plus
// and m_minus are half the gaps to the neighbours above and below, in the
// same scale.  A neighbour's midpoint reads back to x when x's mantissa is
// even (ties to even), so the bounds are inclusive then.
std::string bg_to_string(bignum x) {
  ff_class c = bg_real_type(x);
  bool negative = sign_of(x) < 0;
  if (c == FF_NAN || c == FF_ZERO || c == FF_INFINITY) {
    big_free(x);
    if (c == FF_NAN) return "NaN";
    if (c == FF_ZERO) return negative ? "-0.0" : "0.0";
    return negative ? "-Inf" : "Inf";
  }
  zor_ff *ff = x->ff;
  long e = lsb_exponent(x);
  long E = x->real_exp;
  inum f(mantissa(x));
  big_free(x);
  long fbits = mbits(f.v);
  bool even = !mbit(f.v, 0);
  bool boundary = E > 1 && fbits == ff->digits && !mlow_nonzero(f.v, fbits - 1);

  inum r, s, m_plus, m_minus;
  if (e >= 0) {
    inum be(bi_2n(static_cast<int>(e)));
    if (!boundary) {
      r = f * be * 2;
      s = inum(int_to_bi(2));
      m_plus = be;
      m_minus = be;
    } else {
      r = f * be * 4;
      s = inum(int_to_bi(4));
      m_plus = be * 2;
      m_minus = be;
    }
  } else {
    if (!boundary) {
      r = f * 2;
      s = inum(bi_2n(static_cast<int>(1 - e)));
      m_plus = inum(int_to_bi(1));
      m_minus = inum(int_to_bi(1));
    } else {
      r = f * 4;
      s = inum(bi_2n(static_cast<int>(2 - e)));
      m_plus = inum(int_to_bi(2));
      m_minus = inum(int_to_bi(1));
    }
  }
  long k = static_cast<long>(std::ceil((e + fbits - 1) * 0.30102999566398114 - 1e-10));
  if (k >= 0) {
    s = s * ipow10(k);
  } else {
    inum scale = ipow10(-k);
    r = r * scale;
    m_plus = m_plus * scale;
    m_minus = m_minus * scale;
  }
  auto high = [&](const inum &rr, const inum &mp) {
    int t = cmp(rr + mp, s);
    return even ? t >= 0 : t > 0;
  };
  while (high(r, m_plus)) {
    s = s * 10;
    k++;
  }
  while (!high(r * 10, m_plus * 10)) {
    r = r * 10;
    m_plus = m_plus * 10;
    m_minus = m_minus * 10;
    k--;
  }
  std::string out;
  for (;;) {
    bignum quotient, remainder;
    bi_divmod((r * 10).release(), s.get(), &quotient, &remainder);
    int u = bi_to_int(quotient);
    r = inum(remainder);
    m_plus = m_plus * 10;
    m_minus = m_minus * 10;
    int tl = cmp(r, m_minus);
    bool low = even ? tl <= 0 : tl < 0;
    bool hi = high(r, m_plus);
    if (!low && !hi) {
      out.push_back(static_cast<char>('0' + u));
      continue;
    }
    if (low && hi)
      u += cmp(r * 2, s) >= 0 ? 1 : 0;
    else if (hi)
      u++;
    out.push_back(static_cast<char>('0' + u));
    break;
  }
  std::string text = negative ? "-" : "";
  text.push_back(out[0]);
  text.push_back('.');
  text.append(out, 1, std::string::npos);
  char exponent[32];
  std::snprintf(exponent, sizeof exponent, "E%+ld", k - 1);
  return text + exponent;
}

// ---------------------------------------------------------------------------
// Constants to any precision
// ---------------------------------------------------------------------------

// A fixed-point constant c * 2^bits, truncated, kept at the widest
// precision asked for so far.
struct fixed_constant {
  bignum value;  // none until first needed
  long bits;
};

static fixed_constant pi_fixed, ln2_fixed, ln10_fixed;

// The working formats by precision, made when first asked for.
static std::map<long, zor_ff> work_formats;

void zor_bigreal_reset() {
  super = zor_ff{};
  bg_pi = bg_half_pi = bg_two_pi = bg_e = bg_ln2 = bg_ln10 = nullptr;
  zor_arithmetic_locus = nullptr;
  for (fixed_constant *c : {&pi_fixed, &ln2_fixed, &ln10_fixed}) *c = fixed_constant{};
  work_formats.clear();
}

static bignum divide_small(bignum x, long d) {
  if (d <= 65536) return bi_int_divide(x, static_cast<int>(d));
  return bi_divide(x, int64_to_bi(d));
}

// 2^f * atan(1/m), or atanh(1/m) when hyperbolic, each term truncated; the
// error is below 2^-f after the guard bits are dropped.
static inum inverse_arctangent(int m, long f, bool hyperbolic) {
  constexpr long guard = 40;
  inum power(divide_small(bi_2n(static_cast<int>(f + guard)), m));
  inum sum = power;
  long m2 = static_cast<long>(m) * m;
  for (long k = 3;; k += 2) {
    power = inum(divide_small(power.release(), m2));
    if (mzero(power.v)) break;
    inum term(divide_small(power.get(), k));
    bool subtract = !hyperbolic && (k / 2) % 2 == 1;
    sum = subtract ? sum - term : sum + term;
  }
  return sum << -guard;
}

static void compute_pi(long f) {
  constexpr long guard = 8;
  inum a = inverse_arctangent(5, f + guard, false);
  inum b = inverse_arctangent(239, f + guard, false);
  inum pi = (a * 16 - b * 4) << -guard;
  pi_fixed.value = pi.release();
}

static void compute_ln2(long f) {
  constexpr long guard = 8;
  ln2_fixed.value = ((inverse_arctangent(3, f + guard, true) * 2) << -guard).release();
}

// ln 10 = 3 ln 2 + ln(5/4), and ln(5/4) = 2 atanh(1/9).
static void compute_ln10(long f) {
  constexpr long guard = 8;
  inum ln2 = (inverse_arctangent(3, f + guard, true) * 2);
  inum rest = (inverse_arctangent(9, f + guard, true) * 2);
  ln10_fixed.value = ((ln2 * 3 + rest) << -guard).release();
}

// c * 2^f truncated (error at most one unit).
static inum fixed_value(fixed_constant *c, long f, void (*compute)(long)) {
  if (c->value == nullptr || c->bits < f) {
    if (c->value) big_free(c->value);
    long bits = f + f / 4 + 64;
    compute(bits);
    c->bits = bits;
  }
  return inum(mshift(big_copy(c->value), f - c->bits));
}

// The constant rounded into ff (within one unit of its last bit).
static wreal constant_pi(zor_ff *ff) {
  long f = ff->digits + 16;
  return from_fixed(fixed_value(&pi_fixed, f, compute_pi), f, ff);
}
static wreal constant_half_pi(zor_ff *ff) { return scaled(constant_pi(ff), -1); }
static wreal constant_ln2(zor_ff *ff) {
  long f = ff->digits + 16;
  return from_fixed(fixed_value(&ln2_fixed, f, compute_ln2), f, ff);
}
static wreal constant_ln10(zor_ff *ff) {
  long f = ff->digits + 16;
  return from_fixed(fixed_value(&ln10_fixed, f, compute_ln10), f, ff);
}

// e = sum of 1/k!, in fixed point.
static wreal constant_e(zor_ff *ff) {
  long f = ff->digits + 40;
  inum term(bi_2n(static_cast<int>(f)));
  inum sum = term;
  for (int k = 1; !mzero(term.v); k++) {
    term = inum(bi_int_divide(term.release(), k));
    sum = sum + term;
  }
  return from_fixed(sum, f, ff);
}

static void elementary_done() {
  fixed_constant *constants[] = {&pi_fixed, &ln2_fixed, &ln10_fixed};
  for (fixed_constant *c : constants) {
    if (c->value) big_free(c->value);
    c->value = nullptr;
    c->bits = 0;
  }
}

// ---------------------------------------------------------------------------
// Working precision and the final rounding
// ---------------------------------------------------------------------------

// A format of `digits` bits with a 24-bit exponent, wide enough that no
// intermediate result of the functions below overflows or underflows.
static zor_ff *work_format(long digits) {
  zor_ff &f = work_formats[digits];
  if (f.radix == 0) make_work_format(&f, -2, 24, static_cast<int>(digits));
  return &f;
}

// Whether y (of about p correct bits, error within 64 of its units at
// precision p) rounds into ff the same way whatever its error.
static bool rounding_decided(const wreal &y, long p, zor_ff *ff) {
  bignum m = mantissa(y.v);
  long e = lsb_exponent(y.v);
  int sign = sign_of(y.v);
  long j = mbits(m) - p + 6;
  if (j < 0) {
    m = mshift(m, -j);
    e += j;
    j = 0;
  }
  inum lo(bi_subtract(big_copy(m), bi_2n(static_cast<int>(j))));
  inum hi(bi_add(m, bi_2n(static_cast<int>(j))));
  wreal a(round_real(lo.release(), e, sign, ff));
  wreal b(round_real(hi.release(), e, sign, ff));
  return a.v->real_exp == b.v->real_exp && a.v->real_sign == b.v->real_sign &&
         bi_compare(mantissa(a.v), mantissa(b.v)) == 0;
}

// Evaluates `compute` at growing precisions until its result rounds into
// ff without doubt (at most five times, each bounded), and rounds it once.
// Warnings are held back until that final rounding.
static bignum correctly_rounded(zor_ff *ff, const std::function<wreal(long)> &compute) {
  static const long extra[] = {24, 64, 160, 400, 1000};
  zor_locus *where = zor_arithmetic_locus;
  zor_arithmetic_locus = nullptr;
  wreal y;
  for (long more : extra) {
    long p = ff->digits + more;
    y = compute(p);
    if (!is_finite_nonzero(y.v) || more == extra[4] || rounding_decided(y, p, ff)) break;
  }
  zor_arithmetic_locus = where;
  return bg_convert(y.release(), ff);
}

// A value that rounds to infinity (sign > 0) or to zero (sign < 0) in
// every format.
static wreal beyond_range(int sign, int value_sign, long p) {
  long e = sign > 0 ? 4000000L : -4000000L;
  return wreal(round_real(int_to_bi(1), e, value_sign, work_format(p)));
}

// Sums a series term by term until the terms fall below the working
// precision relative to the sum.
static bool negligible(const wreal &term, const wreal &sum, long p) {
  return is_zero(term) || top_exponent(term) < top_exponent(sum) - p - 4;
}

// ---------------------------------------------------------------------------
// Exponential and logarithm
// ---------------------------------------------------------------------------

// e^x to about p bits: x = n ln 2 + r with abs(r) <= ln 2 / 2, the series
// of e^r, scaled by 2^n.
static wreal exp_core(const wreal &x, long p) {
  zor_ff *w = work_format(p + 10);
  if (is_zero(x)) return from_long(1, w);
  long top = top_exponent(x);
  if (top > 22) return beyond_range(sign_of(x), 1, p);
  zor_ff *wide = work_format(p + 60 + (top > 0 ? top : 0));
  wreal xw = convert(x, wide);
  wreal inv_ln2 = from_long(1, work_format(64)) / constant_ln2(work_format(64));
  long n = bg_to_int(bg_round((convert(x, work_format(64)) * inv_ln2).release()));
  wreal r = convert(xw - from_long(n, wide) * constant_ln2(wide), w);
  wreal sum = from_long(1, w), term = sum;
  for (long k = 1;; k++) {
    term = term * r / k;
    if (negligible(term, sum, p)) break;
    sum = sum + term;
  }
  return scaled(sum, n);
}

// ln x (x > 0 finite) to about p bits: x = f 2^n with f in [1/sqrt 2,
// sqrt 2), ln f = 2 atanh((f-1)/(f+1)), plus n ln 2.
static wreal ln_core(const wreal &x, long p) {
  zor_ff *w = work_format(p + 10);
  wreal xw = convert(x, w);
  long n = top_exponent(xw);
  wreal f = scaled(xw, -n);  // in [1/2, 1)
  wreal root_half(round_real(int_to_bi(46341), -16, 1, w));  // just above 1/sqrt 2
  if (cmp(f, root_half) < 0) {
    f = scaled(f, 1);
    n--;
  }
  wreal one = from_long(1, w);
  wreal z = (f - one) / (f + one);
  wreal z2 = z * z, power = z, sum = z;
  for (long k = 3;; k += 2) {
    power = power * z2;
    wreal term = power / k;
    if (negligible(term, sum, p)) break;
    sum = sum + term;
  }
  sum = scaled(sum, 1);
  if (n == 0) return sum;
  zor_ff *wide = work_format(p + 40);
  return convert(from_long(n, wide) * constant_ln2(wide) + convert(sum, wide), w);
}

bignum bg_exponential(bignum x) {
  ff_class c = bg_real_type(x);
  if (c == FF_NAN) return x;
  zor_ff *ff = x->ff;
  if (c == FF_INFINITY) {
    if (sign_of(x) > 0) return x;
    big_free(x);
    return make_zero(ff, 1);
  }
  wreal a(x);
  return correctly_rounded(ff, [&](long p) { return exp_core(a, p); });
}

// NaN for a NaN, an invalid argument reports AWARN_INVALID; returns none
// when the argument is fine for a logarithm.
static bignum log_special(bignum x) {
  ff_class c = bg_real_type(x);
  if (c == FF_NAN) return x;
  if (c == FF_ZERO || sign_of(x) < 0) {
    zor_ff *ff = x->ff;
    big_free(x);
    arithmetic_warning(AWARN_INVALID);
    return make_nan(ff);
  }
  if (c == FF_INFINITY) return x;
  return nullptr;
}

bignum bg_ln(bignum x) {
  if (bignum special = log_special(x)) return special;
  zor_ff *ff = x->ff;
  wreal a(x);
  return correctly_rounded(ff, [&](long p) { return ln_core(a, p); });
}

bignum bg_log(bignum x) {
  if (bignum special = log_special(x)) return special;
  zor_ff *ff = x->ff;
  wreal a(x);
  return correctly_rounded(ff, [&](long p) {
    return ln_core(a, p) / constant_ln10(work_format(p + 10));
  });
}

// ---------------------------------------------------------------------------
// Trigonometric functions
// ---------------------------------------------------------------------------

// abs(x) = k pi/2 + r with abs(r) <= pi/4, from the exact mantissa of x
// and pi/2 to enough bits that r keeps about p + 12 correct bits however
// close x lies to a multiple of pi/2.  *quadrant gets k mod 4.
static wreal reduce_half_pi(const wreal &x, long p, int *quadrant) {
  zor_ff *w = work_format(p + 12);
  wreal a = abs_of(x);
  long top = top_exponent(a);
  *quadrant = 0;
  if (top <= -1) return convert(a, w);
  inum m(mantissa(a.v));
  long ex = lsb_exponent(a.v);
  long f = p + 48 + top;
  for (int attempt = 0;; attempt++) {
    inum half_pi = fixed_value(&pi_fixed, f - 1, compute_pi);
    inum scaled_x = m << (ex + f);
    bignum quotient, remainder;
    bi_divmod(scaled_x.get(), half_pi.get(), &quotient, &remainder);
    inum k(quotient), r(remainder);
    if (cmp(r * 2, half_pi) > 0) {
      k = inum(bi_int_add(k.release(), 1));
      r = r - half_pi;
    }
    long good = (mzero(r.v) ? 0 : mbits(r.v)) - mbits(k.v) - 2;
    if (good >= p + 12 || attempt == 3) {
      *quadrant = bi_int_mod(k.get(), 4);
      return from_fixed(r, f, w);
    }
    f += p + 12 - good + 32;
  }
}

// sin r and cos r by their series, for abs(r) <= pi/4.
static wreal sin_series(const wreal &r, long p) {
  wreal r2 = r * r, term = r, sum = r;
  for (long k = 2;; k += 2) {
    term = -(term * r2 / (k * (k + 1)));
    if (negligible(term, sum, p)) break;
    sum = sum + term;
  }
  return sum;
}

static wreal cos_series(const wreal &r, long p) {
  wreal r2 = r * r, term = from_long(1, r.v->ff), sum = term;
  for (long k = 1;; k += 2) {
    term = -(term * r2 / (k * (k + 1)));
    if (negligible(term, sum, p)) break;
    sum = sum + term;
  }
  return sum;
}

enum trig_function { TRIG_SIN, TRIG_COS, TRIG_TAN };

static wreal trig_core(const wreal &x, long p, trig_function which) {
  int q;
  wreal r = reduce_half_pi(x, p, &q);
  int sign = sign_of(x);
  wreal s = sin_series(r, p + 12), c = cos_series(r, p + 12);
  switch (which) {
    case TRIG_SIN: {
      wreal v = q & 1 ? c : s;
      if (q >= 2) v = -v;
      return sign < 0 ? -v : v;
    }
    case TRIG_COS: {
      wreal v = q & 1 ? s : c;
      if (q == 1 || q == 2) v = -v;
      return v;
    }
    case TRIG_TAN: {
      wreal v = q & 1 ? -(c / s) : s / c;
      return sign < 0 ? -v : v;
    }
  }
  return s;
}

static bignum trig(bignum x, trig_function which) {
  ff_class c = bg_real_type(x);
  if (c == FF_NAN || (c == FF_ZERO && which != TRIG_COS)) return x;
  zor_ff *ff = x->ff;
  if (c == FF_INFINITY) {
    big_free(x);
    arithmetic_warning(AWARN_INVALID);
    return make_nan(ff);
  }
  wreal a(x);
  return correctly_rounded(ff, [&](long p) { return trig_core(a, p, which); });
}

bignum bg_sine(bignum x) { return trig(x, TRIG_SIN); }
bignum bg_cosine(bignum x) { return trig(x, TRIG_COS); }
bignum bg_tangent(bignum x) { return trig(x, TRIG_TAN); }

// atan(a) for a >= 0: a > 1 uses pi/2 - atan(1/a); the argument is halved
// by atan(a) = 2 atan(a / (1 + sqrt(1 + a^2))) until below 1/16, where the
// series converges quickly.
static wreal atan_core(const wreal &x, long p) {
  zor_ff *w = work_format(p + 12);
  wreal a = convert(abs_of(x), w);
  if (is_zero(a)) return a;
  wreal one = from_long(1, w);
  bool inverted = cmp(a, one) > 0;
  if (inverted) a = one / a;
  long halvings = 0;
  while (top_exponent(a) > -4) {
    a = a / (one + wreal(bg_sqrt((one + a * a).release())));
    halvings++;
  }
  wreal a2 = a * a, power = a, sum = a;
  for (long k = 3;; k += 2) {
    power = -(power * a2);
    wreal term = power / k;
    if (negligible(term, sum, p + 8)) break;
    sum = sum + term;
  }
  sum = scaled(sum, halvings);
  if (inverted) sum = constant_half_pi(w) - sum;
  return sign_of(x) < 0 ? -sum : sum;
}

bignum bg_arctangent(bignum x) {
  ff_class c = bg_real_type(x);
  if (c == FF_NAN || c == FF_ZERO) return x;
  zor_ff *ff = x->ff;
  int sign = sign_of(x);
  if (c == FF_INFINITY) {
    big_free(x);
    return correctly_rounded(ff, [&](long p) {
      wreal v = constant_half_pi(work_format(p + 12));
      return sign < 0 ? -v : v;
    });
  }
  wreal a(x);
  return correctly_rounded(ff, [&](long p) { return atan_core(a, p); });
}

// The angle of (x, y), signed zeros and infinities as in IEEE arithmetic.
bignum bg_arctangent2(bignum y, bignum x) {
  zor_ff *ff = y->ff;
  ff_class cy = bg_real_type(y), cx = bg_real_type(x);
  if (cy == FF_NAN || cx == FF_NAN) {
    big_free(y);
    big_free(x);
    return make_nan(ff);
  }
  int sy = sign_of(y), sx = sign_of(x);
  wreal a(y), b(x);
  if (cy == FF_ZERO && sx > 0) {
    return bg_convert(a.release(), ff);
  }
  auto angle = [&](long num, long den, int sign) {
    // sign * num/den * pi
    return correctly_rounded(ff, [=](long p) {
      wreal v = constant_pi(work_format(p + 12)) * from_long(num, work_format(p + 12)) /
                den;
      return sign < 0 ? -v : v;
    });
  };
  if (cy == FF_ZERO) return angle(1, 1, sy);
  if (cx == FF_ZERO) return angle(1, 2, sy);
  if (cy == FF_INFINITY && cx == FF_INFINITY) return angle(sx > 0 ? 1 : 3, 4, sy);
  if (cy == FF_INFINITY) return angle(1, 2, sy);
  if (cx == FF_INFINITY) {
    if (sx > 0) return make_zero(ff, sy);
    return angle(1, 1, sy);
  }
  return correctly_rounded(ff, [&](long p) {
    zor_ff *w = work_format(p + 12);
    wreal t = convert(atan_core(convert(abs_of(a), w) / convert(abs_of(b), w), p + 4), w);
    if (sx < 0) t = constant_pi(w) - t;
    return sy < 0 ? -t : t;
  });
}

// A NaN with AWARN_INVALID for an argument outside [-1, 1].
static bignum outside_unit(bignum x) {
  zor_ff *ff = x->ff;
  ff_class c = bg_real_type(x);
  if (c == FF_NAN) return x;
  bool outside = c == FF_INFINITY;
  if (!outside) outside = cmp(abs_of(wreal(big_copy(x))), wreal(bg_from_int(1, ff))) > 0;
  if (!outside) return nullptr;
  big_free(x);
  arithmetic_warning(AWARN_INVALID);
  return make_nan(ff);
}

// asin x = atan(x / sqrt((1-x)(1+x))).
bignum bg_arcsine(bignum x) {
  if (bignum special = outside_unit(x)) return special;
  if (bg_real_type(x) == FF_ZERO) return x;
  zor_ff *ff = x->ff;
  wreal a(x);
  return correctly_rounded(ff, [&](long p) {
    zor_ff *w = work_format(p + 12);
    wreal xw = convert(a, w), one = from_long(1, w);
    wreal d = (one - xw) * (one + xw);
    if (is_zero(d)) {
      wreal v = constant_half_pi(w);
      return sign_of(xw) < 0 ? -v : v;
    }
    return atan_core(xw / wreal(bg_sqrt(d.release())), p + 4);
  });
}

// acos x = 2 atan(sqrt((1-x)/(1+x))), which keeps its accuracy near 1.
bignum bg_arccosine(bignum x) {
  if (bignum special = outside_unit(x)) return special;
  zor_ff *ff = x->ff;
  wreal a(x);
  return correctly_rounded(ff, [&](long p) {
    zor_ff *w = work_format(p + 12);
    wreal xw = convert(a, w), one = from_long(1, w);
    wreal den = one + xw;
    if (is_zero(den)) return constant_pi(w);
    wreal t = wreal(bg_sqrt(((one - xw) / den).release()));
    return scaled(atan_core(t, p + 4), 1);
  });
}

// ---------------------------------------------------------------------------
// Hyperbolic functions
// ---------------------------------------------------------------------------

// sinh by its series for abs(x) < 1, where (e^x - e^-x)/2 would cancel.
static wreal sinh_series(const wreal &x, long p) {
  wreal x2 = x * x, term = x, sum = x;
  for (long k = 2;; k += 2) {
    term = term * x2 / (k * (k + 1));
    if (negligible(term, sum, p)) break;
    sum = sum + term;
  }
  return sum;
}

static wreal sinh_core(const wreal &x, long p) {
  zor_ff *w = work_format(p + 12);
  wreal xw = convert(x, w);
  if (top_exponent(xw) <= 0) return sinh_series(xw, p + 8);
  wreal ex = exp_core(abs_of(xw), p + 8);
  if (top_exponent(ex) > 3000000) return beyond_range(1, sign_of(x), p);
  wreal v = scaled(ex - from_long(1, ex.v->ff) / ex, -1);
  return sign_of(x) < 0 ? -v : v;
}

static wreal cosh_core(const wreal &x, long p) {
  wreal ex = exp_core(abs_of(x), p + 8);
  if (top_exponent(ex) > 3000000) return beyond_range(1, 1, p);
  return scaled(ex + from_long(1, ex.v->ff) / ex, -1);
}

// tanh = sinh / sqrt(1 + sinh^2) near zero, else 1 - 2/(e^2|x| + 1); far
// out it is 1 within far less than the working precision.
static wreal tanh_core(const wreal &x, long p) {
  zor_ff *w = work_format(p + 12);
  wreal xw = convert(x, w), one = from_long(1, w);
  wreal v;
  if (top_exponent(xw) <= -1) {
    wreal s = sinh_series(xw, p + 8);
    return s / wreal(bg_sqrt((one + s * s).release()));
  }
  wreal a = abs_of(xw);
  if (cmp(a, from_long(p, w)) > 0) {
    v = one - wreal(round_real(int_to_bi(1), -(p + 20), 1, w));
  } else {
    wreal e2 = convert(exp_core(scaled(a, 1), p + 8), w);
    v = one - from_long(2, w) / (e2 + one);
  }
  return sign_of(x) < 0 ? -v : v;
}

bignum bg_hyperbolic_sine(bignum x) {
  ff_class c = bg_real_type(x);
  if (c == FF_NAN || c == FF_INFINITY || c == FF_ZERO) return x;
  zor_ff *ff = x->ff;
  wreal a(x);
  return correctly_rounded(ff, [&](long p) { return sinh_core(a, p); });
}

bignum bg_hyperbolic_cosine(bignum x) {
  ff_class c = bg_real_type(x);
  if (c == FF_NAN) return x;
  if (c == FF_INFINITY) return bg_abs(x);
  zor_ff *ff = x->ff;
  wreal a(x);
  return correctly_rounded(ff, [&](long p) { return cosh_core(a, p); });
}

bignum bg_hyperbolic_tangent(bignum x) {
  ff_class c = bg_real_type(x);
  if (c == FF_NAN || c == FF_ZERO) return x;
  zor_ff *ff = x->ff;
  if (c == FF_INFINITY) {
    int sign = sign_of(x);
    big_free(x);
    return bg_from_int(sign, ff);
  }
  wreal a(x);
  return correctly_rounded(ff, [&](long p) { return tanh_core(a, p); });
}

// ---------------------------------------------------------------------------
// Real powers
// ---------------------------------------------------------------------------

// abs(x)^n for an integral exponent n, exactly before one rounding when
// the exact power is of modest size; none otherwise.
static bignum exact_power(const wreal &x, const inum &n, int sign, zor_ff *ff) {
  bignum odd = mantissa(x.v);
  long tz = mtrailing_zeros(odd);
  long e = lsb_exponent(x.v) + tz;
  inum o(mshift(odd, -tz));
  bool negative = bi_is_negative(n.get());
  inum k(bi_abs(n.get()));
  long kbits = mbits(k.v);
  if (bi_is_one(o.get())) {
    // A power of two: 2^(e n), decided by its magnitude when that is huge.
    long exponent;
    if (kbits > 40) {
      exponent = (e == 0) ? 0 : ((e > 0) != negative ? (1L << 40) : -(1L << 40));
    } else {
      exponent = e * bi_to_int64(k.get());
      if (negative) exponent = -exponent;
    }
    return round_real(int_to_bi(1), exponent, sign, ff);
  }
  if (kbits > 20) return nullptr;
  long kk = bi_to_int64(k.get());
  if (kk * mbits(o.v) > 200000) return nullptr;
  bignum power = bi_power(o.release(), static_cast<int>(kk));
  if (!negative) return round_real(power, e * kk, sign, ff);
  return round_quotient(int_to_bi(1), power, -e * kk, sign, ff);
}

// x^y = e^(y ln x), with ln x to enough bits that the product keeps p
// bits after the absolute error of the exponent is multiplied out.
static wreal pow_core(const wreal &x, const wreal &y, long p) {
  zor_ff *rough = work_format(64);
  wreal t0 = convert(y, rough) * ln_core(x, 54);
  long top = top_exponent(t0);
  if (top > 22) return beyond_range(sign_of(t0), 1, p);
  long q = p + 24 + (top > 0 ? top : 0);
  wreal t = convert(y, work_format(q + 10)) * ln_core(x, q);
  return exp_core(t, p);
}

bignum bg_power(bignum x, bignum y) {
  zor_ff *ff = x->ff;
  ff_class cx = bg_real_type(x), cy = bg_real_type(y);
  wreal a(x), b(y);
  if (cx == FF_NAN || cy == FF_NAN) return make_nan(ff);
  if (cy == FF_ZERO) return bg_from_int(1, ff);
  int sx = sign_of(a), sy = sign_of(b);
  bool integral = cy == FF_INFINITY || bg_compare_eq(bg_trunc(b.get()), b.get());
  bool odd = false;
  inum n;
  if (integral && cy != FF_INFINITY) {
    n = inum(bg_to_bi(b.get()));
    odd = bi_is_odd(n.get());
  }
  int sign = sx < 0 && odd ? -1 : 1;
  if (cy == FF_INFINITY) {
    int c = cmp(abs_of(a), wreal(bg_from_int(1, ff)));
    if (c == 0) return bg_from_int(1, ff);
    return (c > 0) == (sy > 0) ? make_infinity(ff, 1) : make_zero(ff, 1);
  }
  if (cx == FF_ZERO || cx == FF_INFINITY) {
    bool big = (cx == FF_INFINITY) == (sy > 0);
    return big ? make_infinity(ff, sign) : make_zero(ff, sign);
  }
  if (sx < 0 && !integral) return make_nan(ff);
  wreal base = abs_of(a);
  if (integral)
    if (bignum r = exact_power(base, n, sign, ff)) return r;
  bignum r = correctly_rounded(ff, [&](long p) { return pow_core(base, b, p); });
  return sign < 0 ? bg_negate(r) : r;
}

// ---------------------------------------------------------------------------
// Start-up and shut-down
// ---------------------------------------------------------------------------

void bg_init() {
  for (zor_ff *f = zor_real_kinds; f->kind != 0; f++) init_floatformat(f);
  init_super();
  bg_ln2 = big_permanent(constant_ln2(&super).release());
  bg_pi = big_permanent(constant_pi(&super).release());
  bg_half_pi = big_permanent(bg_scale(big_copy(bg_pi), -1));
  bg_two_pi = big_permanent(bg_scale(big_copy(bg_pi), 1));
  bg_e = big_permanent(constant_e(&super).release());
  bg_ln10 = big_permanent(constant_ln10(&super).release());
}

void bg_done() {
  bignum *constants[] = {&bg_pi, &bg_half_pi, &bg_two_pi, &bg_e, &bg_ln2, &bg_ln10};
  for (bignum *c : constants) {
    if (*c) big_free(big_depermanent(*c));
    *c = nullptr;
  }
  elementary_done();
}
