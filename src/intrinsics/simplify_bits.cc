// Folding of the bit intrinsics: BTEST, IAND, IOR, IEOR, NOT, IBCLR, IBSET,
// IBITS, ISHFT and ISHFTC.
//
// Every operation works on the two's-complement image of the first
// argument's kind, so results are always inside that kind.  The position,
// shift and size arguments are checked against the kind's bit size as soon
// as they are constant, even while the value argument is not, so that a
// bad position is reported wherever the reference appears.

#include "intrinsics/intrinsics.h"

#include <cstdint>

#include "arith/arith.h"

namespace {

// What is known about a position, shift or size argument.
enum class known : int {
  NOT_YET,   // absent or not a constant yet
  TOO_BIG,   // a constant that does not fit a machine integer
  VALUE,     // a constant machine integer
};

}  // namespace

static bool constant_integer(const zor_expr *e) {
  return e != nullptr && e->type == EXPR_CONSTANT && e->ts.type == BT_INTEGER;
}

static known int_argument(zor_expr *e, int *v) {
  if (!constant_integer(e)) return known::NOT_YET;
  return zor_extract_int(e, v) == nullptr ? known::VALUE : known::TOO_BIG;
}

// The bit size of an integer argument's kind; an invalid kind is an
// internal error naming the folder.
static int bits_of(const zor_expr *i, const char *routine) {
  if (zor_validate_kind(BT_INTEGER, i->ts.kind) < 0) zor_internal_error("In %s: bad kind", routine);
  return zor_bit_size(i->ts.kind);
}

static bool integer_typed(const zor_expr *e) { return e != nullptr && e->ts.type == BT_INTEGER; }

static zor_expr *int_result(bignum value, int kind, const zor_locus *where) {
  zor_expr *r = zor_constant_result(BT_INTEGER, kind, where);
  r->value.integer = big_permanent(big_clone(value));
  return r;
}

// BTEST(I, POS): the bit, as a default logical.
zor_expr *zor_simplify_btest(zor_expr *i, zor_expr *pos) {
  if (!integer_typed(i)) return nullptr;
  int size = bits_of(i, "zor_simplify_btest");
  int p;
  known k = int_argument(pos, &p);
  if (k == known::NOT_YET) return nullptr;
  if (k == known::TOO_BIG || p < 0 || p >= size) {
    zor_error("POS argument of BTEST() intrinsic out of range at %L", &pos->where);
    return &zor_bad_expr;
  }
  if (!constant_integer(i)) return nullptr;
  zor_expr *r = zor_constant_result(BT_LOGICAL, zor_default_logical_kind(), &i->where);
  r->value.logical = bi_getbit(big_copy(i->value.integer), i->ts.kind, p);
  return r;
}

// IAND, IOR, IEOR: the operation on the images in I's kind.
static zor_expr *simplify_bitwise(zor_expr *i, zor_expr *j, bignum (*op)(bignum, bignum, int)) {
  if (!constant_integer(i) || !constant_integer(j)) return nullptr;
  int kind = i->ts.kind;
  bits_of(i, "simplify_bitwise");
  return int_result(op(big_copy(i->value.integer), big_copy(j->value.integer), kind), kind,
                    &i->where);
}

zor_expr *zor_simplify_iand(zor_expr *i, zor_expr *j) { return simplify_bitwise(i, j, bi_and); }
zor_expr *zor_simplify_ior(zor_expr *i, zor_expr *j) { return simplify_bitwise(i, j, bi_or); }
zor_expr *zor_simplify_ieor(zor_expr *i, zor_expr *j) { return simplify_bitwise(i, j, bi_xor); }

zor_expr *zor_simplify_not(zor_expr *i) {
  if (!constant_integer(i)) return nullptr;
  bits_of(i, "zor_simplify_not");
  return int_result(bi_not(big_copy(i->value.integer), i->ts.kind), i->ts.kind, &i->where);
}

// IBCLR (value 0) and IBSET (value 1); the two messages name the function.
static zor_expr *simplify_setbit(zor_expr *i, zor_expr *pos, int value, const char *out_of_range,
                                 const char *invalid) {
  if (!integer_typed(i)) return nullptr;
  int size = bits_of(i, value ? "zor_simplify_ibset" : "zor_simplify_ibclr");
  int p;
  switch (int_argument(pos, &p)) {
    case known::NOT_YET: return nullptr;
    case known::TOO_BIG: zor_error(invalid, &pos->where); return &zor_bad_expr;
    case known::VALUE: break;
  }
  if (p < 0 || p >= size) {
    zor_error(out_of_range, &pos->where);
    return &zor_bad_expr;
  }
  if (!constant_integer(i)) return nullptr;
  return int_result(bi_setbit(big_copy(i->value.integer), i->ts.kind, p, value), i->ts.kind,
                    &i->where);
}

zor_expr *zor_simplify_ibclr(zor_expr *i, zor_expr *pos) {
  return simplify_setbit(i, pos, 0, "POS argument of IBCLR is out of range at %L",
                         "Invalid second argument of IBCLR at %L");
}

zor_expr *zor_simplify_ibset(zor_expr *i, zor_expr *pos) {
  return simplify_setbit(i, pos, 1, "POS argument of IBSET is out of range at %L",
                         "Invalid second argument of IBSET at %L");
}

// IBITS(I, POS, LEN): the LEN bits of I from POS, moved to the low end,
// every other bit 0.
zor_expr *zor_simplify_ibits(zor_expr *i, zor_expr *pos, zor_expr *len) {
  if (!integer_typed(i)) return nullptr;
  int size = bits_of(i, "zor_simplify_ibits");
  int p = 0, n = 0;
  known kp = int_argument(pos, &p);
  if (kp == known::TOO_BIG || (kp == known::VALUE && p < 0)) {
    zor_error("Invalid second argument of IBITS at %L", &pos->where);
    return &zor_bad_expr;
  }
  known kn = int_argument(len, &n);
  if (kn == known::TOO_BIG || (kn == known::VALUE && n < 0)) {
    zor_error("Invalid third argument of IBITS at %L", &len->where);
    return &zor_bad_expr;
  }
  if (kp != known::VALUE || kn != known::VALUE) return nullptr;
  if (static_cast<std::int64_t>(p) + n > size) {
    zor_error("Size of bit-field in IBITS intrinsic exceeds BIT_SIZE at %L", &i->where);
    return &zor_bad_expr;
  }
  if (!constant_integer(i)) return nullptr;
  bignum r = int_to_bi(0);
  for (int b = 0; b < n; b++)
    if (bi_getbit(big_copy(i->value.integer), i->ts.kind, p + b))
      r = bi_setbit(r, i->ts.kind, b, 1);
  return int_result(r, i->ts.kind, &i->where);
}

// ISHFT(I, SHIFT): a logical shift, left for a positive SHIFT; the bits
// shifted out are lost and zeros come in.
zor_expr *zor_simplify_ishft(zor_expr *i, zor_expr *shift) {
  if (!integer_typed(i)) return nullptr;
  int size = bits_of(i, "zor_simplify_ishft");
  int s;
  switch (int_argument(shift, &s)) {
    case known::NOT_YET: return nullptr;
    case known::TOO_BIG:
      zor_error("Invalid second argument of ISHFT at %L", &shift->where);
      return &zor_bad_expr;
    case known::VALUE: break;
  }
  if (s < -size || s > size) {
    zor_error("SHIFT argument of ISHFT() intrinsic is out of range at %L", &shift->where);
    return &zor_bad_expr;
  }
  if (!constant_integer(i)) return nullptr;
  return int_result(bi_shift(big_copy(i->value.integer), i->ts.kind, s, 0), i->ts.kind,
                    &i->where);
}

// ISHFTC(I, SHIFT [, SIZE]): the low SIZE bits (all of them when SIZE is
// absent) rotate by SHIFT, the others stay.
zor_expr *zor_simplify_ishftc(zor_expr *i, zor_expr *shift, zor_expr *size) {
  if (!integer_typed(i)) return nullptr;
  int bits = bits_of(i, "zor_simplify_ishftc");
  int width = bits;
  bool width_known = size == nullptr;
  if (size != nullptr) {
    switch (int_argument(size, &width)) {
      case known::NOT_YET: break;
      case known::TOO_BIG:
        zor_error("Invalid SIZE argument of ISHFTC at %L", &size->where);
        return &zor_bad_expr;
      case known::VALUE:
        if (width < 1 || width > bits) {
          zor_error("SIZE argument of ISHFTC() intrinsic is out of range at %L", &size->where);
          return &zor_bad_expr;
        }
        width_known = true;
        break;
    }
  }
  int s;
  switch (int_argument(shift, &s)) {
    case known::NOT_YET: return nullptr;
    case known::TOO_BIG:
      zor_error("SHIFT argument of ISHFTC at %L is out of range", &shift->where);
      return &zor_bad_expr;
    case known::VALUE: break;
  }
  if (!width_known) return nullptr;
  std::int64_t magnitude = s < 0 ? -static_cast<std::int64_t>(s) : s;
  if (magnitude > width) {
    zor_error("SHIFT argument of ISHFTC intrinsic is out of range at %L", &shift->where);
    return &zor_bad_expr;
  }
  if (!constant_integer(i)) return nullptr;
  return int_result(bi_shift(big_copy(i->value.integer), i->ts.kind, s, width), i->ts.kind,
                    &i->where);
}
