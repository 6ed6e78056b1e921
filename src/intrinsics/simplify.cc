// Folding of intrinsic references on constant arguments.
//
// Each folder receives the arguments of a checked reference in formal
// order (an absent optional one as none) and returns the folded value, none
// when an argument is not constant yet, or &zor_bad_expr after reporting an
// error.  Integer results are checked against their kind; reals come from
// the big-real operations, rounded into the result kind.  The folders keep
// no state between references; the ASCII tables are built at start-up.

#include "intrinsics/intrinsics.h"

#include <cstring>

#include "arith/arith.h"

// Evaluates Fortran intrinsic calls at compile time by building a new constant from the arguments'
// values; MAX and MIN also edit the call's own argument list. A typical folder settles the result
// kind, tests its arguments with constant_of, computes with big numbers and wraps the answer
// through int_result, real_result or complex_result, with range_check last where an integer may
// not fit. The big-number operations use up their operands, so a value still needed later goes in
// through big_copy. zor_simplify_init_1 must fill the character tables before ACHAR or IACHAR is
// folded.
zor_expr zor_bad_expr;
// Maps an ASCII code to the host character that ACHAR returns.
int zor_ascii_table[256];
// The reverse map, from a host character to the code that IACHAR returns.
int zor_xascii_table[256];

// Fills the forward table first, because the reverse table is derived by walking it.
void zor_simplify_init_1() {
  for (int i = 0; i < 256; i++) zor_ascii_table[i] = i;
  // Code 127 has no character of its own here and shares '?' with code 63.
  zor_ascii_table[127] = '?';
  for (int i = 0; i < 256; i++) zor_xascii_table[i] = -1;
  // The first code that yields a character wins. Both 63 and 127 yield '?', and the ascending walk
  // reaches 63 first, so IACHAR('?') is 63.
  for (int i = 0; i < 256; i++)
    if (zor_xascii_table[zor_ascii_table[i]] < 0) zor_xascii_table[zor_ascii_table[i]] = i;
  // No code yields character 127 any more, so its entry is still -1; it becomes 0, which leaves no
  // negative entry in the table.
  zor_xascii_table[127] = 0;
}

// The tables are plain static arrays, so there is nothing to release.
void zor_simplify_done_1() {}

// ---------------------------------------------------------------------------
// Shared helpers
// ---------------------------------------------------------------------------

static bignum keep(bignum x) { return big_permanent(big_clone(x)); }

// Accepts a null pointer, so folders can test an absent optional argument without a separate
// check.
static bool constant(const zor_expr *e) { return e != nullptr && e->type == EXPR_CONSTANT; }

static bool constant_of(const zor_expr *e, bt type) { return constant(e) && e->ts.type == type; }

// The result holds a permanent clone made by keep, so it does not depend on the number passed in
// or on the argument it came from. No range check happens here; a caller whose value may not fit
// wraps the result in range_check.
static zor_expr *int_result(bignum value, int kind, const zor_locus *where) {
  zor_expr *r = zor_constant_result(BT_INTEGER, kind, where);
  r->value.integer = keep(value);
  return r;
}

// The value must already be in the format of `kind`: it is stored as given, without rounding.
// Callers that compute in another format go through into_kind first.
static zor_expr *real_result(bignum value, int kind, const zor_locus *where) {
  zor_expr *r = zor_constant_result(BT_REAL, kind, where);
  r->value.real = keep(value);
  return r;
}

// Arithmetic warnings of one folded operation are reported at the
// argument; the locus is cleared again however the folder returns.
namespace {
struct warnings_at {
  explicit warnings_at(zor_expr *e) { zor_arithmetic_locus = &e->where; }
  // Resets to null and not to an earlier locus, so these objects must not be nested: the inner one
  // would clear the locus while the outer one still needs it.
  ~warnings_at() { zor_arithmetic_locus = nullptr; }
  // A copy would clear the locus when it was destroyed, while the original was still in use.
  warnings_at(const warnings_at &) = delete;
  warnings_at &operator=(const warnings_at &) = delete;
};
}  // namespace

static zor_expr *complex_result(bignum re, bignum im, int kind, const zor_locus *where) {
  zor_expr *r = zor_constant_result(BT_COMPLEX, kind, where);
  r->value.complex.r = keep(re);
  r->value.complex.i = keep(im);
  return r;
}

// Reads the sign field and does not compare with zero, so a negative zero counts as negative. SIGN
// and the complex square root rely on this.
static bool negative_sign(bignum x) { return x->real_sign < 0; }

// A real value rounded into the format of `kind` (unchanged when it is
// already there).
static bignum into_kind(bignum x, int kind) { return bg_convert(x, zor_get_ff(kind)); }

// The inquiry functions answer in the default integer kind, whereas LEN, LEN_TRIM, EXPONENT and
// the SELECTED_*_KIND functions use the first entry of the kind table.
static int inquiry_kind() { return zor_default_integer_kind(1); }
static int first_integer_kind() { return zor_integer_kinds[0].kind; }

// An integer result outside its kind is reported at once and dropped.
zor_expr *range_check(zor_expr *result, const char *name) {
  // A zero return from zor_range_check means that the value fits.
  if (!zor_range_check(result)) return result;
  zor_error_now("Result of %s overflows its kind at %L", name, &result->where);
  // The result is freed only after its locus has been used in the message. The caller must go on
  // with the returned pointer, since the one it passed in is gone.
  zor_free_expr(result);
  return &zor_bad_expr;
}

// The result kind from an optional KIND argument; -1 after an error.
int get_kind(bt type, zor_expr *k, const char *name, int default_kind) {
  // The default is returned without being validated, so it has to be a kind that exists for the
  // type.
  if (k == nullptr) return default_kind;
  if (!constant_of(k, BT_INTEGER)) {
    zor_error("KIND parameter of %s at %L must be an initialization expression", name, &k->where);
    return -1;
  }
  int kind;
  // zor_extract_int returns null on success. Its test comes first because `kind` is not set when
  // the extraction fails.
  if (zor_extract_int(k, &kind) != nullptr || zor_validate_kind(type, kind) < 0) {
    zor_error("Invalid KIND parameter of %s at %L", name, &k->where);
    return -1;
  }
  return kind;
}

// A non-constant argument that already has the result type and kind
// becomes a parenthesised copy of itself.
static zor_expr *parenthesised(zor_expr *e) {
  zor_expr *r = zor_get_expr();
  r->type = EXPR_OP;
  // In Fortran a parenthesised N is a value, whereas a bare N is a variable that could be passed
  // on and changed. Dropping the operator would turn a conversion such as INT(N) into the variable
  // itself.
  r->value.op.operator_ = INTRINSIC_PAREN;
  r->value.op.op1 = zor_copy_expr(e);
  r->ts = e->ts;
  r->rank = e->rank;
  r->shape = e->shape;
  r->where = e->where;
  return r;
}

static bool real_kind(int kind) { return zor_validate_kind(BT_REAL, kind) >= 0; }

// ---------------------------------------------------------------------------
// Inquiry functions
// ---------------------------------------------------------------------------

zor_expr *zor_simplify_kind(zor_expr *e) {
  if (e == nullptr) return nullptr;
  // Tested before the general type check below, which would otherwise leave a derived type as an
  // unfolded call without any message.
  if (e->ts.type == BT_DERIVED) {
    zor_error("Argument of KIND at %L is a DERIVED type", &e->where);
    return &zor_bad_expr;
  }
  if (!zor_intrinsic_type(e->ts.type)) return nullptr;
  // Only the type is consulted, so KIND folds for a variable just as it does for a constant.
  return int_result(int_to_bi(e->ts.kind), inquiry_kind(), &e->where);
}

// The width follows from the kind alone, so the argument need not be constant.
zor_expr *zor_simplify_bit_size(zor_expr *e) {
  if (e == nullptr || e->ts.type != BT_INTEGER) return nullptr;
  if (zor_validate_kind(BT_INTEGER, e->ts.kind) < 0)
    zor_internal_error("zor_simplify_bit_size(): Bad kind");
  return int_result(int_to_bi(zor_bit_size(e->ts.kind)), inquiry_kind(), &e->where);
}

// The format of a real or complex argument; an invalid kind is an internal
// error named after the function.
static zor_ff *real_format(zor_expr *e, const char *routine) {
  // A bad kind at this point means that the checker let through something it should have refused,
  // so it is not reported as a user error.
  if (!real_kind(e->ts.kind)) zor_internal_error("%s(): Bad kind", routine);
  return zor_get_ff(e->ts.kind);
}

static zor_integer_info *integer_info(zor_expr *e, const char *routine) {
  if (zor_validate_kind(BT_INTEGER, e->ts.kind) < 0) zor_internal_error("%s(): Bad kind", routine);
  return zor_int_info(e->ts.kind);
}

static bool real_or_complex(const zor_expr *e) {
  return e != nullptr && (e->ts.type == BT_REAL || e->ts.type == BT_COMPLEX);
}

// The answer comes from the number model of the argument's type and kind, never from its value, so
// variables fold too. A complex argument uses the real format of its parts. RADIX and RANGE follow
// the same pattern.
zor_expr *zor_simplify_digits(zor_expr *e) {
  if (e == nullptr) return nullptr;
  int v;
  if (e->ts.type == BT_INTEGER)
    v = integer_info(e, "zor_simplify_digits")->digits;
  else if (real_or_complex(e))
    v = real_format(e, "zor_simplify_digits")->digits;
  else
    return nullptr;
  return int_result(int_to_bi(v), inquiry_kind(), &e->where);
}

zor_expr *zor_simplify_radix(zor_expr *e) {
  if (e == nullptr) return nullptr;
  int v;
  if (e->ts.type == BT_INTEGER)
    v = integer_info(e, "zor_simplify_radix")->radix;
  else if (real_or_complex(e))
    v = real_format(e, "zor_simplify_radix")->radix;
  else
    return nullptr;
  return int_result(int_to_bi(v), inquiry_kind(), &e->where);
}

zor_expr *zor_simplify_range(zor_expr *e) {
  if (e == nullptr) return nullptr;
  int v;
  if (e->ts.type == BT_INTEGER)
    v = integer_info(e, "zor_simplify_range")->range;
  else if (real_or_complex(e))
    v = real_format(e, "zor_simplify_range")->range;
  else
    return nullptr;
  return int_result(int_to_bi(v), inquiry_kind(), &e->where);
}

// Integers have no precision in this sense, so they are left unfolded, unlike in DIGITS, RADIX and
// RANGE.
zor_expr *zor_simplify_precision(zor_expr *e) {
  if (!real_or_complex(e)) return nullptr;
  return int_result(int_to_bi(real_format(e, "zor_simplify_precision")->precision),
                    inquiry_kind(), &e->where);
}

// Takes reals only: a complex argument is left as a call here, as it is in MAXEXPONENT, HUGE, TINY
// and EPSILON.
zor_expr *zor_simplify_minexponent(zor_expr *e) {
  if (e == nullptr || e->ts.type != BT_REAL) return nullptr;
  return int_result(int_to_bi(real_format(e, "zor_simplify_minexponent")->min_exponent),
                    inquiry_kind(), &e->where);
}

zor_expr *zor_simplify_maxexponent(zor_expr *e) {
  if (e == nullptr || e->ts.type != BT_REAL) return nullptr;
  return int_result(int_to_bi(real_format(e, "zor_simplify_maxexponent")->max_exponent),
                    inquiry_kind(), &e->where);
}

zor_expr *zor_simplify_huge(zor_expr *e) {
  if (e == nullptr) return nullptr;
  if (e->ts.type == BT_INTEGER) {
    // Called only for its kind check; the returned model is not needed, since bi_huge works from
    // the kind.
    integer_info(e, "zor_simplify_huge");
    return int_result(bi_huge(e->ts.kind), e->ts.kind, &e->where);
  }
  if (e->ts.type != BT_REAL) return nullptr;
  return real_result(bg_huge(real_format(e, "zor_simplify_huge")), e->ts.kind, &e->where);
}

zor_expr *zor_simplify_tiny(zor_expr *e) {
  if (e == nullptr || e->ts.type != BT_REAL) return nullptr;
  return real_result(bg_tiny(real_format(e, "zor_simplify_tiny")), e->ts.kind, &e->where);
}

zor_expr *zor_simplify_epsilon(zor_expr *e) {
  if (e == nullptr || e->ts.type != BT_REAL) return nullptr;
  return real_result(bg_epsilon(real_format(e, "zor_simplify_epsilon")), e->ts.kind, &e->where);
}

// The value of a constant integer argument when it fits an int.
static bool small_int(zor_expr *e, int *v) {
  // A null return from zor_extract_int means that *v was set. On a false result *v must not be
  // read.
  return constant_of(e, BT_INTEGER) && zor_extract_int(e, v) == nullptr;
}

// Picks the lowest kind number whose decimal range covers the request, or -1 if none does. With
// kinds 1, 2, 4 and 8 of range 2, 4, 9 and 18, a request of 5 gives 4 and a request of 19 gives
// -1.
zor_expr *zor_simplify_selected_int_kind(zor_expr *e) {
  if (!constant_of(e, BT_INTEGER)) return nullptr;
  int kind = -1;
  // The table ends at an entry of kind 0.
  for (int i = 0; zor_integer_kinds[i].kind != 0; i++) {
    const zor_integer_info &k = zor_integer_kinds[i];
    // Compared as big integers, so a request too large for an int correctly matches no kind. The
    // second test makes the result independent of the table's order.
    if (bi_compare(big_copy(e->value.integer), int_to_bi(k.range)) <= 0 &&
        (kind < 0 || k.kind < kind))
      kind = k.kind;
  }
  return int_result(int_to_bi(kind), first_integer_kind(), &e->where);
}

zor_expr *zor_simplify_selected_real_kind(zor_expr *p, zor_expr *r) {
  // At least one of the two must be given; the argument check says so.
  if (p == nullptr && r == nullptr) return nullptr;
  // One argument that is given but not constant yet blocks the folding, as it could still change
  // the answer.
  if ((p != nullptr && !constant_of(p, BT_INTEGER)) || (r != nullptr && !constant_of(r, BT_INTEGER)))
    return nullptr;
  // An absent limit is met by every kind, so leaving out P or R places no demand on that property.
  auto at_most = [](zor_expr *limit, int value) {
    return limit == nullptr || bi_compare(big_copy(limit->value.integer), int_to_bi(value)) <= 0;
  };
  // These record whether some kind meets each limit on its own; they matter only when no single
  // kind meets both.
  bool have_precision = false, have_range = false;
  int kind = -1;
  for (int i = 0; zor_real_kinds[i].kind != 0; i++) {
    const zor_ff &f = zor_real_kinds[i];
    bool precision_ok = at_most(p, f.precision), range_ok = at_most(r, f.range);
    have_precision = have_precision || precision_ok;
    have_range = have_range || range_ok;
    if (precision_ok && range_ok && (kind < 0 || f.kind < kind)) kind = f.kind;
  }
  // The codes are -3 when neither limit can be met, -2 when only the range cannot, and -1
  // otherwise. With kinds of precision and range (6, 37) and (15, 307), P=20 with R=10 gives -1,
  // P=5 with R=400 gives -2, and P=20 with R=400 gives -3. The last branch also covers limits that
  // are each met, but by different kinds.
  if (kind < 0) kind = !have_precision && !have_range ? -3 : !have_range ? -2 : -1;
  // The early return guarantees that R is present when P is not, so one of the two loci exists.
  return int_result(int_to_bi(kind), first_integer_kind(), p != nullptr ? &p->where : &r->where);
}

// ---------------------------------------------------------------------------
// Type conversions
// ---------------------------------------------------------------------------

zor_expr *zor_convert_constant(zor_expr *e, bt type, int kind) {
  // Null means "not constant" and nothing else; a conversion that fails is turned into
  // &zor_bad_expr at the end, which keeps the two cases apart for the caller.
  if (!constant(e)) return nullptr;
  zor_expr *r = nullptr;
  switch (e->ts.type) {
    case BT_INTEGER:
      if (type == BT_INTEGER) r = zor_int2int(e, kind);
      else if (type == BT_REAL) r = zor_int2real(e, kind);
      else if (type == BT_COMPLEX) r = zor_int2complex(e, kind);
      else zor_internal_error("convert_constant(): Unexpected type");
      break;
    case BT_REAL:
      if (type == BT_INTEGER) r = zor_real2int(e, kind);
      else if (type == BT_REAL) r = zor_real2real(e, kind);
      else if (type == BT_COMPLEX) r = zor_real2complex(e, kind);
      else zor_internal_error("convert_constant(): Unexpected type");
      break;
    case BT_COMPLEX:
      if (type == BT_INTEGER) r = zor_complex2int(e, kind);
      else if (type == BT_REAL) r = zor_complex2real(e, kind);
      else if (type == BT_COMPLEX) r = zor_complex2complex(e, kind);
      else zor_internal_error("convert_constant(): Unexpected type");
      break;
    case BT_LOGICAL:
      // Logical values convert only to another logical kind; unlike the numeric types they have no
      // cross conversions.
      if (type != BT_LOGICAL) zor_internal_error("convert_constant(): Unexpected type");
      r = zor_log2log(e, kind);
      break;
    default:
      zor_internal_error("convert_constant(): Unexpected type");
  }
  // The converters return null on failure, which callers would otherwise read as "try again
  // later".
  return r != nullptr ? r : &zor_bad_expr;
}

// INT, IFIX, IDINT: integers kept, reals and complex values truncated.
static zor_expr *simplify_intconv(zor_expr *e, int kind, const char *name, bool round) {
  // get_kind has already reported the error, so only the marker is passed on. This comes before
  // the look at the argument, so a bad KIND is an error even when the argument is not constant.
  if (kind < 0) return &zor_bad_expr;
  if (e == nullptr) return nullptr;
  if (!constant(e)) {
    // INT of an integer already in the result kind changes nothing, so the call can go even though
    // the value is unknown.
    if (e->ts.type == BT_INTEGER && e->ts.kind == kind) return parenthesised(e);
    return nullptr;
  }
  bignum v;
  switch (e->ts.type) {
    case BT_INTEGER: v = big_copy(e->value.integer); break;
    case BT_REAL:
      // With `round` false the fraction is dropped towards zero, so 2.7 gives 2 and -2.7 gives -2.
      v = bg_to_bi(round ? bg_round(big_copy(e->value.real)) : bg_trunc(big_copy(e->value.real)));
      break;
    case BT_COMPLEX:
      // The imaginary part plays no role in the conversion.
      v = bg_to_bi(round ? bg_round(big_copy(e->value.complex.r))
                         : bg_trunc(big_copy(e->value.complex.r)));
      break;
    default: return nullptr;
  }
  // The result is an ordinary integer even if the argument was a typeless constant. The flag is
  // cleared on a clone so that the argument's own number keeps it.
  if (v->typeless) {
    v = big_clone(v);
    v->typeless = 0;
  }
  // A real can lie far outside the integer kind: 1.0E10 does not fit a 4-byte integer and is
  // reported under `name`.
  return range_check(int_result(v, kind, &e->where), name);
}

zor_expr *zor_simplify_int(zor_expr *e, zor_expr *k) {
  return simplify_intconv(e, get_kind(BT_INTEGER, k, "INT", zor_default_integer_kind(1)), "INT",
                          false);
}

// A specific reached through its generic reports under the generic's name.
static const char *specific_name(const char *generic, const char *upper_generic,
                                 const char *upper_specific) {
  // zor_current_intrinsic may be null, and strcmp must not see it then; the specific's own name is
  // used in that case.
  return zor_current_intrinsic != nullptr && strcmp(zor_current_intrinsic, generic) == 0
             ? upper_generic
             : upper_specific;
}

zor_expr *zor_simplify_ifix(zor_expr *e) {
  return simplify_intconv(e, zor_default_integer_kind(1), specific_name("int", "INT", "IFIX"),
                          false);
}

zor_expr *zor_simplify_idint(zor_expr *e) {
  return simplify_intconv(e, zor_default_integer_kind(1), specific_name("int", "INT", "IDINT"),
                          false);
}

zor_expr *zor_simplify_nint(zor_expr *e, zor_expr *k) {
  // NINT of an integer stays a call. The return comes before get_kind, so KIND is not examined on
  // this path.
  if (e != nullptr && e->ts.type == BT_INTEGER) return nullptr;
  return simplify_intconv(e, get_kind(BT_INTEGER, k, "NINT", zor_default_integer_kind(1)), "NINT",
                          true);
}

zor_expr *zor_simplify_idnint(zor_expr *e) {
  if (e != nullptr && e->ts.type == BT_INTEGER) return nullptr;
  return simplify_intconv(e, zor_default_integer_kind(1), specific_name("nint", "NINT", "IDNINT"),
                          true);
}

// A numeric constant converted to a real of `kind`: the real part of a
// complex value.
static zor_expr *to_real(zor_expr *e, int kind) {
  switch (e->ts.type) {
    case BT_INTEGER: return zor_int2real(e, kind);
    // A real already in the right kind is copied, not returned itself, so the caller gets an
    // expression that it can free separately from the argument.
    case BT_REAL: return e->ts.kind == kind ? zor_copy_expr(e) : zor_real2real(e, kind);
    case BT_COMPLEX: return zor_complex2real(e, kind);
    default: return nullptr;
  }
}

// The real counterpart of simplify_intconv, with the same order: bad kind, absent argument,
// non-constant argument, conversion. There is no range_check step here; the result of to_real is
// returned as it comes.
static zor_expr *simplify_realconv(zor_expr *e, int kind) {
  if (kind < 0) return &zor_bad_expr;
  if (e == nullptr) return nullptr;
  if (!constant(e)) {
    if (e->ts.type == BT_REAL && e->ts.kind == kind) return parenthesised(e);
    return nullptr;
  }
  return to_real(e, kind);
}

zor_expr *zor_simplify_real(zor_expr *e, zor_expr *k) {
  if (e == nullptr) return nullptr;
  // Without KIND a complex argument keeps its own kind, so REAL of a double complex value is
  // double; other arguments give default real.
  int def = e->ts.type == BT_COMPLEX ? e->ts.kind : zor_default_real_kind(1);
  return simplify_realconv(e, get_kind(BT_REAL, k, "REAL", def));
}

zor_expr *zor_simplify_float(zor_expr *e) {
  return simplify_realconv(e, zor_default_real_kind(1));
}

zor_expr *zor_simplify_sngl(zor_expr *e) { return simplify_realconv(e, zor_default_real_kind(1)); }

// Unlike REAL, a non-constant argument stays a call even if it is double already.
zor_expr *zor_simplify_dble(zor_expr *e) {
  if (!constant(e)) return nullptr;
  return to_real(e, zor_default_double_kind());
}

// CMPLX and DCMPLX: the real part from X, the imaginary part from Y, from a
// complex X, or zero.
static zor_expr *simplify_cmplx(zor_expr *x, zor_expr *y, int kind) {
  if (kind < 0) return &zor_bad_expr;
  // The type test comes before the constant test, so that a non-numeric argument never reaches
  // to_real, which has no conversion for it.
  if (x == nullptr || !zor_numeric_ts(&x->ts) || (y != nullptr && !zor_numeric_ts(&y->ts)))
    return nullptr;
  if (y != nullptr && !constant(y)) return nullptr;
  if (!constant(x)) {
    // A complex X already in the result kind stands for itself, but only while no Y replaces its
    // imaginary part.
    if (y == nullptr && x->ts.type == BT_COMPLEX && x->ts.kind == kind) return parenthesised(x);
    return nullptr;
  }
  zor_expr *re = to_real(x, kind);
  zor_expr *im = nullptr;
  if (y != nullptr) {
    // A complex Y is not folded. The real part has been built by now, so it is released before
    // leaving.
    if (y->ts.type == BT_COMPLEX) {
      zor_free_expr(re);
      return nullptr;
    }
    im = to_real(y, kind);
  } else if (x->ts.type == BT_COMPLEX) {
    // The whole complex value is converted first, so the imaginary part is already in the result
    // kind when it is taken out. real_result clones it, which allows the temporary to be freed on
    // the next line.
    zor_expr *c = x->ts.kind == kind ? zor_copy_expr(x) : zor_complex2complex(x, kind);
    im = real_result(big_copy(c->value.complex.i), kind, &x->where);
    zor_free_expr(c);
  } else {
    // A lone integer or real X gets a zero imaginary part, so CMPLX(3) folds to (3.0, 0.0).
    im = real_result(bg_from_int(0, zor_get_ff(kind)), kind, &x->where);
  }
  zor_expr *r = zor_convert_complex(re, im, kind);
  // Both parts are temporaries owned here, and they are released once the complex constant has
  // been built.
  zor_free_expr(re);
  zor_free_expr(im);
  return r;
}

zor_expr *zor_simplify_cmplx(zor_expr *x, zor_expr *y, zor_expr *k) {
  return simplify_cmplx(x, y, get_kind(BT_REAL, k, "CMPLX", zor_default_real_kind(1)));
}

zor_expr *zor_simplify_dcmplx(zor_expr *x, zor_expr *y) {
  return simplify_cmplx(x, y, zor_default_double_kind());
}

zor_expr *zor_simplify_logical(zor_expr *e, zor_expr *k) {
  int kind = get_kind(BT_LOGICAL, k, "LOGICAL", zor_default_logical_kind());
  // KIND is judged before the argument, so an invalid one is reported even if the logical value is
  // not known yet.
  if (kind < 0) return &zor_bad_expr;
  if (!constant_of(e, BT_LOGICAL)) return nullptr;
  if (e->ts.kind == kind) return zor_copy_expr(e);
  return zor_log2log(e, kind);
}

// ---------------------------------------------------------------------------
// Numeric functions
// ---------------------------------------------------------------------------

zor_expr *zor_simplify_abs(zor_expr *e) {
  if (!constant(e)) return nullptr;
  switch (e->ts.type) {
    case BT_INTEGER:
      // The magnitude can exceed the kind: -2147483648 in a 4-byte integer has the magnitude
      // 2147483648, one more than the largest value.
      return range_check(int_result(bi_abs(big_copy(e->value.integer)), e->ts.kind, &e->where),
                         "IABS");
    case BT_REAL:
      return real_result(bg_abs(big_copy(e->value.real)), e->ts.kind, &e->where);
    case BT_COMPLEX: {
      zor_arithmetic_locus = &e->where;
      // Uses a hypotenuse routine, so the squares of the parts are not formed here, where they
      // could overflow although the result fits: parts of 3.0E30 and 4.0E30 give 5.0E30, but their
      // squares exceed single precision.
      bignum h = bg_hypot(big_copy(e->value.complex.r), big_copy(e->value.complex.i));
      zor_arithmetic_locus = nullptr;
      return real_result(h, e->ts.kind, &e->where);
    }
    default:
      return nullptr;
  }
}

// Both arguments constants of one numeric type and kind.
static bool same_constants(zor_expr *a, zor_expr *p) {
  // Arguments of different kinds are left as a call and not converted. Complex values are excluded
  // because MOD, MODULO, DIM and SIGN, which share this test, are not defined for them.
  return constant(a) && constant(p) && a->ts.type == p->ts.type && a->ts.kind == p->ts.kind &&
         (a->ts.type == BT_INTEGER || a->ts.type == BT_REAL);
}

zor_expr *zor_simplify_mod(zor_expr *a, zor_expr *p) {
  if (!same_constants(a, p)) return nullptr;
  if (a->ts.type == BT_INTEGER) {
    // The divisor is tested before bi_rem is called, as the remainder by zero has no value.
    if (bi_is_zero(big_copy(p->value.integer))) {
      zor_error("Second argument MOD at %L is zero", &p->where);
      return &zor_bad_expr;
    }
    // The remainder takes the sign of A, so MOD(-7, 3) is -1. MODULO corrects this to the sign of
    // P.
    bignum r = bi_rem(big_copy(a->value.integer), big_copy(p->value.integer));
    return range_check(int_result(r, a->ts.kind, &a->where), "MOD");
  }
  if (bg_real_type(p->value.real) == FF_ZERO) {
    zor_error("Second argument of MOD at %L is zero", &p->where);
    return &zor_bad_expr;
  }
  zor_arithmetic_locus = &a->where;
  bignum r = bg_mod(big_copy(a->value.real), big_copy(p->value.real));
  zor_arithmetic_locus = nullptr;
  return real_result(r, a->ts.kind, &a->where);
}

zor_expr *zor_simplify_modulo(zor_expr *a, zor_expr *p) {
  if (!same_constants(a, p)) return nullptr;
  // bg_real_type only inspects its operand, so the stored value is passed without big_copy. The
  // integer test does use up its operand.
  bool zero = a->ts.type == BT_INTEGER ? bi_is_zero(big_copy(p->value.integer)) != 0
                                       : bg_real_type(p->value.real) == FF_ZERO;
  if (zero) {
    zor_error("Second argument of MODULO at %L is zero", &p->where);
    return &zor_bad_expr;
  }
  if (a->ts.type == BT_INTEGER) {
    bignum r = bi_rem(big_copy(a->value.integer), big_copy(p->value.integer));
    // Moves the remainder to the sign of P by adding P once. MODULO(-7, 3) starts from -1 and
    // gives 2; MODULO(7, -3) starts from 1 and gives -2. A zero remainder is left alone: MODULO(6,
    // -3) must be 0, not -3.
    if (!bi_is_zero(big_copy(r)) &&
        bi_is_negative(big_copy(r)) != bi_is_negative(big_copy(p->value.integer)))
      r = bi_add(r, big_copy(p->value.integer));
    return range_check(int_result(r, a->ts.kind, &a->where), "MODULO");
  }
  zor_arithmetic_locus = &a->where;
  bignum r = bg_modulo(big_copy(a->value.real), big_copy(p->value.real));
  zor_arithmetic_locus = nullptr;
  return real_result(r, a->ts.kind, &a->where);
}

// MAX (sign 1) and MIN (sign -1): the constant arguments collapse into the
// first of them; a single remaining argument is the result.
static zor_expr *simplify_min_max(zor_expr *e, int sign) {
  // `acc` is the argument that holds the best constant so far, and `prev` is the node just before
  // `a`, needed to unlink `a`. The list is edited even if the call as a whole cannot be folded:
  // MAX(3, N, 7, 5) shrinks to MAX(7, N) and stays a call.
  zor_actual_arglist *acc = nullptr;
  zor_actual_arglist *prev = nullptr;
  for (zor_actual_arglist *a = e->value.function.actual; a != nullptr;) {
    // Saved first, because `a` may be freed before the loop advances.
    zor_actual_arglist *next = a->next;
    // An alternate return holds no expression, so it is treated like a non-constant argument and
    // kept.
    zor_expr *x = a->type == ARG_ALT_RETURN ? nullptr : a->u.expr;
    if (!constant(x)) {
      prev = a;
      a = next;
      continue;
    }
    if (acc == nullptr) {
      acc = a;
      prev = a;
      a = next;
      continue;
    }
    zor_expr *y = acc->u.expr;
    // Constants of another type or kind than the first are not compared. They stay in the list, so
    // such a call is not folded completely.
    if (x->ts.type != y->ts.type || x->ts.kind != y->ts.kind) {
      prev = a;
      a = next;
      continue;
    }
    bool more;
    switch (x->ts.type) {
      case BT_INTEGER:
        // Multiplying by the sign turns "greater" into "less" for MIN. A tie gives 0, so the
        // earlier argument stays.
        more = bi_compare(big_copy(x->value.integer), big_copy(y->value.integer)) * sign > 0;
        break;
      case BT_REAL:
        // Two separate comparisons are used here, since bg_compare_gt and bg_compare_lt answer yes
        // or no and not with a sign that could be flipped.
        more = sign > 0 ? bg_compare_gt(big_copy(x->value.real), big_copy(y->value.real)) != 0
                        : bg_compare_lt(big_copy(x->value.real), big_copy(y->value.real)) != 0;
        break;
      case BT_CHARACTER:
        more = zor_compare_string(x, y, nullptr) * sign > 0;
        break;
      default:
        zor_internal_error("zor_simplify_max(): Bad type in arglist");
    }
    // Swapping the expressions keeps the winner in `acc` at its place in the list and leaves the
    // loser in `a`, which is then unlinked and freed.
    if (more) std::swap(acc->u.expr, a->u.expr);
    prev->next = next;
    // Cut from the list first, so that freeing `a` does not take the remaining arguments with it.
    a->next = nullptr;
    zor_free_actual_arglist(a);
    a = next;
  }
  zor_actual_arglist *first = e->value.function.actual;
  // More than one argument left means that the call must stay. The single one left need not be a
  // constant.
  if (first == nullptr || first->next != nullptr || first->type == ARG_ALT_RETURN ||
      first->u.expr == nullptr)
    return nullptr;
  zor_expr *r = zor_copy_expr(first->u.expr);
  // The surviving argument may differ in type from the reference, so the copy is converted to the
  // type of the call. The argument itself is not touched.
  if (zor_convert_type(r, &e->ts, 0) == FAILURE) {
    zor_free_expr(r);
    return &zor_bad_expr;
  }
  return r;
}

// Unlike the other folders, these two receive the whole function reference, because they work on
// its argument list.
zor_expr *zor_simplify_max(zor_expr *e) { return simplify_min_max(e, 1); }
zor_expr *zor_simplify_min(zor_expr *e) { return simplify_min_max(e, -1); }

// ---------------------------------------------------------------------------
// Character functions
// ---------------------------------------------------------------------------

static bool constant_length(zor_expr *len, std::int64_t *n) {
  // The limit of 62 bits keeps both bounds of a substring below 2^62 in magnitude, so that end -
  // start + 1 in LEN cannot overflow 64 bits. An absent length counts as not constant.
  if (!constant_of(len, BT_INTEGER) || bi_bits(big_copy(len->value.integer)) > 62) return false;
  *n = bi_to_int64(big_copy(len->value.integer));
  return true;
}

zor_expr *zor_simplify_len(zor_expr *e) {
  if (e == nullptr || e->ts.type != BT_CHARACTER) return nullptr;
  int kind = first_integer_kind();
  if (constant(e)) return int_result(int_to_bi(e->value.character.length), kind, &e->where);
  if (e->type != EXPR_VARIABLE && e->type != EXPR_SUBSTRING) return nullptr;
  zor_ref *last = nullptr;
  // The last reference decides the length: in A%B(2:4) it is the substring, not the component.
  for (zor_ref *r = e->ref; r != nullptr; r = r->next) last = r;
  std::int64_t n;
  if (last != nullptr && last->type == REF_SUBSTRING) {
    // A missing lower bound means 1. A missing upper bound means the length of the string being
    // cut, handled below.
    std::int64_t start = 1, end;
    if (last->u.ss.start != nullptr && !constant_length(last->u.ss.start, &start)) return nullptr;
    if (last->u.ss.end != nullptr) {
      if (!constant_length(last->u.ss.end, &end)) return nullptr;
    } else if (last->u.ss.length == nullptr || !constant_length(last->u.ss.length->length, &end)) {
      return nullptr;
    }
    n = end - start + 1;
    // A substring whose end lies before its start is empty: (3:7) has length 5, while (7:3) gives
    // -3 and so 0.
    if (n < 0) n = 0;
    return int_result(int64_to_bi(n), kind, &e->where);
  }
  const zor_charlen *cl = e->ts.cl;
  // For a component the declared length belongs to the component, not to the variable at the start
  // of the reference. The symbol's length is used only if the expression carries none.
  if (last != nullptr && last->type == REF_COMPONENT && last->u.c.component != nullptr)
    cl = last->u.c.component->ts.cl;
  else if ((cl == nullptr || cl->length == nullptr) && e->symbol != nullptr)
    cl = e->symbol->ts.cl;
  if (cl == nullptr || !constant_length(cl->length, &n)) return nullptr;
  // A negative declared length means an empty string in Fortran.
  if (n < 0) n = 0;
  return int_result(int64_to_bi(n), kind, &e->where);
}

zor_expr *zor_simplify_len_trim(zor_expr *e) {
  // Unlike LEN, this needs the characters themselves, so only a constant folds. A string of blanks
  // counts down to 0, and an empty one starts there.
  if (!constant_of(e, BT_CHARACTER)) return nullptr;
  int n = e->value.character.length;
  while (n > 0 && e->value.character.string[n - 1] == ' ') n--;
  return int_result(int_to_bi(n), first_integer_kind(), &e->where);
}

static zor_expr *one_character(int code, int kind, const zor_locus *where) {
  zor_expr *r = zor_char_expr(1, kind, where);
  // Codes above 127 are stored through the cast to char; IACHAR and ICHAR cast back to unsigned
  // char and so recover the same code.
  r->value.character.string[0] = static_cast<char>(code);
  return r;
}

// The code of a constant integer argument within 0 .. 255, or -1.
static int character_code(zor_expr *e) {
  int v;
  // The extraction comes first, so `v` is compared only if it was set; an integer too large for an
  // int is refused like any other bad code.
  if (!small_int(e, &v) || v < 0 || v > 255) return -1;
  return v;
}

zor_expr *zor_simplify_achar(zor_expr *e) {
  // character_code also gives -1 for a non-constant argument, so this test is needed to keep "not
  // known yet" apart from "out of range".
  if (!constant_of(e, BT_INTEGER)) return nullptr;
  int code = character_code(e);
  if (code < 0) {
    zor_error("Bad character in ACHAR function at %L", &e->where);
    return &zor_bad_expr;
  }
  // The code goes through the table, unlike in CHAR, which uses it directly; the two differ at
  // code 127, where ACHAR gives '?'.
  return one_character(zor_ascii_table[code], zor_default_character_kind(), &e->where);
}

zor_expr *zor_simplify_char(zor_expr *e, zor_expr *k) {
  int kind = get_kind(BT_CHARACTER, k, "CHAR", zor_default_character_kind());
  if (kind < 0) return &zor_bad_expr;
  if (!constant_of(e, BT_INTEGER)) return nullptr;
  int code = character_code(e);
  if (code < 0) {
    zor_error("Bad character in CHAR function at %L", &e->where);
    return &zor_bad_expr;
  }
  return one_character(code, kind, &e->where);
}

zor_expr *zor_simplify_iachar(zor_expr *e) {
  if (!constant_of(e, BT_CHARACTER)) return nullptr;
  if (e->value.character.length != 1) {
    zor_error("Argument of IACHAR at %L must be of length one", &e->where);
    return &zor_bad_expr;
  }
  // The cast keeps the index within 0 .. 255; with a signed char a code above 127 would index
  // before the table.
  int code = zor_xascii_table[static_cast<unsigned char>(e->value.character.string[0])];
  return range_check(int_result(int_to_bi(code), zor_default_integer_kind(1), &e->where), "IACHAR");
}

zor_expr *zor_simplify_ichar(zor_expr *e) {
  if (!constant_of(e, BT_CHARACTER)) return nullptr;
  if (e->value.character.length != 1) {
    zor_error("Argument of ICHAR at %L must be of length one", &e->where);
    return &zor_bad_expr;
  }
  // Without the cast a character above 127 could come out negative where char is signed.
  int code = static_cast<unsigned char>(e->value.character.string[0]);
  return int_result(int_to_bi(code), zor_default_integer_kind(1), &e->where);
}

// ---------------------------------------------------------------------------
// Elementary functions of a real argument
// ---------------------------------------------------------------------------

// Each is correctly rounded to the argument's kind by the big-real
// routines (TAN too, rather than as a quotient of two rounded values).
// SQRT, EXP, SIN and COS of a complex constant are folded further below;
// the other functions, LOG and LOG10 among them, keep a complex argument
// as a call.
static zor_expr *real_function(zor_expr *x, bignum (*f)(bignum)) {
  if (!constant_of(x, BT_REAL)) return nullptr;
  zor_arithmetic_locus = &x->where;
  // `f` uses up its operand, so it gets a copy and the argument's value survives. The locus is set
  // only around this call.
  bignum v = f(big_copy(x->value.real));
  zor_arithmetic_locus = nullptr;
  return real_result(v, x->ts.kind, &x->where);
}

// ASIN and ACOS take arguments from -1 to 1 only.
static bool within_unit(zor_expr *x, const char *message) {
  // Both ends are allowed. The caller must have checked for a real constant, because value.real is
  // read without a test. The message must contain one %L for the argument's locus.
  if (bg_compare_int(big_copy(x->value.real), -1) >= 0 &&
      bg_compare_int(big_copy(x->value.real), 1) <= 0)
    return true;
  zor_error(message, &x->where);
  return false;
}

zor_expr *zor_simplify_log(zor_expr *x) { return real_function(x, bg_ln); }
zor_expr *zor_simplify_log10(zor_expr *x) { return real_function(x, bg_log); }
zor_expr *zor_simplify_tan(zor_expr *x) { return real_function(x, bg_tangent); }
zor_expr *zor_simplify_atan(zor_expr *x) { return real_function(x, bg_arctangent); }
zor_expr *zor_simplify_sinh(zor_expr *x) { return real_function(x, bg_hyperbolic_sine); }
zor_expr *zor_simplify_cosh(zor_expr *x) { return real_function(x, bg_hyperbolic_cosine); }
zor_expr *zor_simplify_tanh(zor_expr *x) { return real_function(x, bg_hyperbolic_tangent); }

zor_expr *zor_simplify_asin(zor_expr *x) {
  if (!constant_of(x, BT_REAL)) return nullptr;
  if (!within_unit(x, "Argument of ASIN at %L must be between -1 and 1")) return &zor_bad_expr;
  return real_function(x, bg_arcsine);
}

zor_expr *zor_simplify_acos(zor_expr *x) {
  if (!constant_of(x, BT_REAL)) return nullptr;
  if (!within_unit(x, "Argument of ACOS at %L must be between -1 and 1")) return &zor_bad_expr;
  return real_function(x, bg_arccosine);
}

zor_expr *zor_simplify_atan2(zor_expr *y, zor_expr *x) {
  if (!constant_of(y, BT_REAL) || !constant_of(x, BT_REAL) || y->ts.kind != x->ts.kind)
    return nullptr;
  // The angle is undefined with both arguments zero, so this is refused before the arctangent is
  // called. Comparison with 0 catches a zero of either sign.
  if (bg_compare_int(big_copy(y->value.real), 0) == 0 &&
      bg_compare_int(big_copy(x->value.real), 0) == 0) {
    zor_error("If first argument of ATAN2 %L is zero, the second argument must not be zero",
              &y->where);
    return &zor_bad_expr;
  }
  // A zero Y gives pi for a negative X and 0 for a positive one, whatever
  // the sign of that zero.
  bignum yv = big_copy(y->value.real);
  // Without this a negative zero Y with X = -1 could give -pi where pi is wanted.
  if (bg_real_type(yv) == FF_ZERO) yv = bg_abs(yv);
  zor_arithmetic_locus = &x->where;
  bignum v = bg_arctangent2(yv, big_copy(x->value.real));
  zor_arithmetic_locus = nullptr;
  return real_result(into_kind(v, x->ts.kind), x->ts.kind, &x->where);
}

// ---------------------------------------------------------------------------
// Elementary functions of a complex argument
// ---------------------------------------------------------------------------

// The parts of a complex constant are carried in the working format, which
// has more digits and a wider exponent than every kind, and each part is
// rounded into the argument's kind once at the end.
namespace {
// The two numbers are owned by whoever holds the struct. The functions below use up the parts they
// are given, so a wide_parts value must not be used again after being passed to one.
struct wide_parts {
  bignum re, im;
};
}  // namespace

static bignum widen(bignum x) { return bg_convert(x, bg_super_ff()); }
// Makes a new number on each call, since the operation it is passed to uses it up.
static bignum w_one() { return bg_from_int(1, bg_super_ff()); }

static wide_parts wide_of(zor_expr *z) {
  return {widen(big_copy(z->value.complex.r)), widen(big_copy(z->value.complex.i))};
}

static zor_expr *complex_from_wide(wide_parts v, zor_expr *z) {
  int kind = z->ts.kind;
  return complex_result(into_kind(v.re, kind), into_kind(v.im, kind), kind, &z->where);
}

// cos(a+bi) = (cos a cosh b, -(sin a sinh b))
static wide_parts complex_cos(wide_parts z) {
  // This line works on copies because the next one needs both parts again; there they are used for
  // the last time and handed over directly. Swapping the two lines would break this. complex_sin
  // follows the same scheme.
  bignum re = bg_multiply(bg_cosine(big_copy(z.re)), bg_hyperbolic_cosine(big_copy(z.im)));
  bignum im = bg_negate(bg_multiply(bg_sine(z.re), bg_hyperbolic_sine(z.im)));
  return {re, im};
}

// sin(a+bi) = (sin a cosh b, cos a sinh b)
static wide_parts complex_sin(wide_parts z) {
  bignum re = bg_multiply(bg_sine(big_copy(z.re)), bg_hyperbolic_cosine(big_copy(z.im)));
  bignum im = bg_multiply(bg_cosine(z.re), bg_hyperbolic_sine(z.im));
  return {re, im};
}

// exp(a+bi) = e^a (cos b, sin b)
static wide_parts complex_exp(wide_parts z) {
  // The real part is needed once and is used up here. `m` serves both products, so the first one
  // takes a copy.
  bignum m = bg_exponential(z.re);
  bignum re = bg_multiply(big_copy(m), bg_cosine(big_copy(z.im)));
  bignum im = bg_multiply(m, bg_sine(z.im));
  return {re, im};
}

// sqrt(c+di), scaled by the larger part so that no square overflows:
// with t the magnitude of the root's larger part, c >= 0 gives
// (t, d/(2t)) and c < 0 gives (abs d/(2t), t with the sign of d).
static wide_parts complex_sqrt(wide_parts z) {
  bignum c = z.re, d = z.im;
  zor_ff *ff = bg_super_ff();
  // Handled apart because both branches below would divide zero by zero.
  if (bg_real_type(c) == FF_ZERO && bg_real_type(d) == FF_ZERO) {
    big_free(c);
    big_free(d);
    return {bg_from_int(0, ff), bg_from_int(0, ff)};
  }
  bignum t;
  // The smaller part is divided by the larger, so the quotient lies between -1 and 1 and its
  // square cannot overflow.
  if (bg_compare_ge(bg_abs(big_copy(c)), bg_abs(big_copy(d)))) {
    bignum q = bg_divide(big_copy(d), big_copy(c));
    bignum root = bg_sqrt(bg_add(w_one(), bg_multiply(big_copy(q), q)));
    t = bg_multiply(bg_sqrt(bg_abs(big_copy(c))),
                    bg_sqrt(bg_divide_int(bg_add(w_one(), root), 2)));
  } else {
    bignum q = bg_divide(big_copy(c), big_copy(d));
    // For 3+4i, q is 0.75 and root is sqrt(1.5625) = 1.25, so t = sqrt(4) * sqrt((0.75 + 1.25) /
    // 2) = 2. Here q is needed again below, so both factors are copies, unlike in the branch
    // above.
    bignum root = bg_sqrt(bg_add(w_one(), bg_multiply(big_copy(q), big_copy(q))));
    t = bg_multiply(bg_sqrt(bg_abs(big_copy(d))),
                    bg_sqrt(bg_divide_int(bg_add(bg_abs(q), root), 2)));
  }
  // `t` is positive here, as the zero case has left already, so dividing by twice_t is defined. A
  // copy is doubled because `t` itself becomes part of the result.
  bignum twice_t = bg_multiply_int(big_copy(t), 2);
  bool d_negative = negative_sign(d);
  wide_parts r;
  // A negative zero C belongs with the non-negative values. For 3+4i, t is 2 and the root is (2,
  // 4/4) = (2, 1).
  if (!negative_sign(c) || bg_real_type(c) == FF_ZERO) {
    r = {t, bg_divide(big_copy(d), twice_t)};
  } else {
    // The real part stays non-negative and the imaginary part takes the sign of D. For -5+12i, t
    // is 3 and the root is (12/6, 3) = (2, 3). The sign of a zero D counts too: -4 with a negative
    // zero gives an imaginary part of -2.
    r = {bg_divide(bg_abs(big_copy(d)), twice_t), d_negative ? bg_negate(t) : t};
  }
  big_free(c);
  big_free(d);
  return r;
}

// Folds a complex constant through one of the functions above.
static zor_expr *complex_function(zor_expr *z, wide_parts (*f)(wide_parts)) {
  warnings_at w(z);
  // The locus stays set until the result is complete, so warnings from the final rounding are
  // placed at the argument as well.
  return complex_from_wide(f(wide_of(z)), z);
}

// Elementary functions of a real constant, correctly rounded to its kind.
zor_expr *zor_simplify_sqrt(zor_expr *x) {
  // Only a complex constant takes this path. real_function then handles the rest and returns null
  // for anything but a real constant.
  if (constant_of(x, BT_COMPLEX)) return complex_function(x, complex_sqrt);
  return real_function(x, bg_sqrt);
}

zor_expr *zor_simplify_exp(zor_expr *x) {
  if (constant_of(x, BT_COMPLEX)) return complex_function(x, complex_exp);
  return real_function(x, bg_exponential);
}

zor_expr *zor_simplify_sin(zor_expr *x) {
  if (constant_of(x, BT_COMPLEX)) return complex_function(x, complex_sin);
  return real_function(x, bg_sine);
}

zor_expr *zor_simplify_cos(zor_expr *x) {
  if (constant_of(x, BT_COMPLEX)) return complex_function(x, complex_cos);
  return real_function(x, bg_cosine);
}

// ---------------------------------------------------------------------------
// Numeric functions of real and complex arguments
// ---------------------------------------------------------------------------

zor_expr *zor_simplify_aimag(zor_expr *z) {
  if (!constant_of(z, BT_COMPLEX)) return nullptr;
  return real_result(big_copy(z->value.complex.i), z->ts.kind, &z->where);
}

zor_expr *zor_simplify_conjg(zor_expr *z) {
  if (!constant_of(z, BT_COMPLEX)) return nullptr;
  // The operand is copied before the negation, so the argument keeps its own imaginary part.
  return complex_result(big_copy(z->value.complex.r), bg_negate(big_copy(z->value.complex.i)),
                        z->ts.kind, &z->where);
}

// AINT, ANINT and their double specifics: the integral value in the
// argument's format, then rounded into the result kind.
static zor_expr *simplify_integral(zor_expr *a, int kind, bignum (*integral)(bignum)) {
  if (kind < 0) return &zor_bad_expr;
  if (!constant_of(a, BT_REAL)) return nullptr;
  warnings_at w(a);
  // The order matters when the result kind is narrower: 0.9999999999 in double truncates to 0, but
  // rounded to single first it would become 1.0 and truncate to 1.
  return real_result(into_kind(integral(big_copy(a->value.real)), kind), kind, &a->where);
}

zor_expr *zor_simplify_aint(zor_expr *a, zor_expr *k) {
  // The default kind is read from the argument, so null has to be caught before that. DINT and
  // DNINT have a fixed kind and leave the test to constant_of.
  if (a == nullptr) return nullptr;
  return simplify_integral(a, get_kind(BT_REAL, k, "AINT", a->ts.kind), bg_trunc);
}

zor_expr *zor_simplify_dint(zor_expr *a) {
  return simplify_integral(a, zor_default_double_kind(), bg_trunc);
}

zor_expr *zor_simplify_anint(zor_expr *a, zor_expr *k) {
  if (a == nullptr) return nullptr;
  return simplify_integral(a, get_kind(BT_REAL, k, "ANINT", a->ts.kind), bg_round);
}

zor_expr *zor_simplify_dnint(zor_expr *a) {
  return simplify_integral(a, zor_default_double_kind(), bg_round);
}

// CEILING and FLOOR: the integral value as an integer of the KIND.
static zor_expr *simplify_to_integer(zor_expr *a, zor_expr *k, const char *name,
                                     bignum (*integral)(bignum)) {
  int kind = get_kind(BT_INTEGER, k, name, zor_default_integer_kind(1));
  if (kind < 0) return &zor_bad_expr;
  if (!constant_of(a, BT_REAL)) return nullptr;
  // The integral value is found in the argument's format before it becomes an integer, so
  // FLOOR(-2.5) is -3 and CEILING(-2.5) is -2.
  bignum v = bg_to_bi(integral(big_copy(a->value.real)));
  return range_check(int_result(v, kind, &a->where), name);
}

zor_expr *zor_simplify_ceiling(zor_expr *a, zor_expr *k) {
  return simplify_to_integer(a, k, "CEILING", bg_ceiling);
}

zor_expr *zor_simplify_floor(zor_expr *a, zor_expr *k) {
  return simplify_to_integer(a, k, "FLOOR", bg_floor);
}

zor_expr *zor_simplify_dim(zor_expr *x, zor_expr *y) {
  if (!same_constants(x, y)) return nullptr;
  if (x->ts.type == BT_INTEGER) {
    // The difference when X is larger, otherwise zero: DIM(5, 3) is 2 and DIM(3, 5) is 0. The
    // subtraction can leave the kind, as with 2147483647 and -1 in 4 bytes, hence the range check.
    bignum v = bi_compare(big_copy(x->value.integer), big_copy(y->value.integer)) > 0
                   ? bi_subtract(big_copy(x->value.integer), big_copy(y->value.integer))
                   : int_to_bi(0);
    return range_check(int_result(v, x->ts.kind, &x->where), "DIM");
  }
  warnings_at w(x);
  bignum v = bg_compare_gt(big_copy(x->value.real), big_copy(y->value.real))
                 ? bg_subtract(big_copy(x->value.real), big_copy(y->value.real))
                 : bg_from_int(0, zor_get_ff(x->ts.kind));
  return real_result(v, x->ts.kind, &x->where);
}

// DPROD: both factors widened to double first, so the product of two
// default reals is exact.
zor_expr *zor_simplify_dprod(zor_expr *x, zor_expr *y) {
  // The two kinds may differ, because both factors are converted to double anyway.
  if (!constant_of(x, BT_REAL) || !constant_of(y, BT_REAL)) return nullptr;
  int kind = zor_default_double_kind();
  warnings_at w(x);
  bignum v = bg_multiply(into_kind(big_copy(x->value.real), kind),
                         into_kind(big_copy(y->value.real), kind));
  return real_result(v, kind, &x->where);
}

// SIGN: the magnitude of A with the sign of B; a negative real zero B
// counts as negative.
zor_expr *zor_simplify_sign(zor_expr *a, zor_expr *b) {
  if (!same_constants(a, b)) return nullptr;
  if (a->ts.type == BT_INTEGER) {
    bignum v = bi_abs(big_copy(a->value.integer));
    // Integers have no negative zero, so a zero B leaves the magnitude positive.
    if (bi_is_negative(big_copy(b->value.integer))) v = bi_negate(v);
    return range_check(int_result(v, a->ts.kind, &a->where), "SIGN");
  }
  bignum v = bg_abs(big_copy(a->value.real));
  // Tests the sign field directly; a comparison with zero would miss a negative zero.
  if (negative_sign(b->value.real)) v = bg_negate(v);
  return real_result(v, a->ts.kind, &a->where);
}

// ---------------------------------------------------------------------------
// Model functions
// ---------------------------------------------------------------------------

zor_expr *zor_simplify_exponent(zor_expr *x) {
  if (!constant_of(x, BT_REAL)) return nullptr;
  return int_result(int_to_bi(bg_exponent(big_copy(x->value.real))), first_integer_kind(),
                    &x->where);
}

static zor_expr *model_function(zor_expr *x, bignum (*f)(bignum)) {
  if (!constant_of(x, BT_REAL)) return nullptr;
  warnings_at w(x);
  // The functions passed in work within the argument's format, so the result is stored in the same
  // kind without another rounding.
  return real_result(f(big_copy(x->value.real)), x->ts.kind, &x->where);
}

zor_expr *zor_simplify_fraction(zor_expr *x) { return model_function(x, bg_fraction); }
zor_expr *zor_simplify_spacing(zor_expr *x) { return model_function(x, bg_spacing); }
zor_expr *zor_simplify_rrspacing(zor_expr *x) { return model_function(x, bg_rrspacing); }

// SCALE and SET_EXPONENT take their exponent as a machine integer.
static zor_expr *model_with_exponent(zor_expr *x, zor_expr *i, const char *message,
                                     bignum (*f)(bignum, int)) {
  if (!constant_of(x, BT_REAL) || !constant_of(i, BT_INTEGER)) return nullptr;
  int n;
  // The extraction error is reported at I, not at X, since it is the exponent that does not fit an
  // int.
  if (zor_extract_int(i, &n) != nullptr) {
    zor_error(message, &i->where);
    return &zor_bad_expr;
  }
  warnings_at w(x);
  return real_result(f(big_copy(x->value.real), n), x->ts.kind, &x->where);
}

zor_expr *zor_simplify_scale(zor_expr *x, zor_expr *i) {
  return model_with_exponent(x, i, "EXPONENT argument too large at %L", bg_scale);
}

zor_expr *zor_simplify_set_exponent(zor_expr *x, zor_expr *i) {
  return model_with_exponent(x, i, "EXPONENT argument is too large at %L", bg_set_exponent);
}

zor_expr *zor_simplify_nearest(zor_expr *x, zor_expr *s) {
  if (!constant_of(x, BT_REAL) || !constant_of(s, BT_REAL)) return nullptr;
  // S only gives the direction, and zero gives none, whatever its sign.
  if (bg_real_type(s->value.real) == FF_ZERO) {
    zor_error("S argument of NEAREST at %L cannot be zero", &s->where);
    return &zor_bad_expr;
  }
  warnings_at w(x);
  // The size of S is ignored: NEAREST(X, 0.1) and NEAREST(X, 100.0) both step up to the next
  // number of X's kind.
  bignum v = bg_nearest(big_copy(x->value.real), negative_sign(s->value.real) ? -1 : 1);
  return real_result(v, x->ts.kind, &x->where);
}
