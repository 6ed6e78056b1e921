// The kind tables of the intrinsic types and the default kinds.
//
// The integer and logical tables are fixed data; the first entry of each is
// the default kind of its type.  The integer table's decimal range and its
// bounds (permanent numbers) are filled in at start-up, once the big
// integers exist.  The real table belongs to the big reals.

#include "arith/arith.h"
#include "tree/tree.h"

constinit zor_integer_info zor_integer_kinds[] = {
    {4, 2, 31, 32, 0, nullptr, nullptr, nullptr},
    {8, 2, 63, 64, 0, nullptr, nullptr, nullptr},
    {2, 2, 15, 16, 0, nullptr, nullptr, nullptr},
    {1, 2, 7, 8, 0, nullptr, nullptr, nullptr},
    {0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
};

extern constexpr zor_logical_info zor_logical_kinds[] = {
    {4, 32},
    {8, 64},
    {2, 16},
    {1, 8},
    {0, 0},
};

extern constexpr int zor_character_kinds[] = {1, 0};

void zor_kinds_init() {
  for (zor_integer_info *p = zor_integer_kinds; p->kind != 0; p++) {
    p->range = static_cast<int>(p->digits * 0.301029999);
    p->min = big_permanent(bi_negate(bi_2n(p->bit_size - 1)));
    p->max = big_permanent(bi_int_subtract(bi_negate(p->min), 1));
    p->umax = big_permanent(bi_int_subtract(bi_2n(p->bit_size), 1));
  }
}

// The limits are numbers of the run; a run that ended early leaves them to
// be freed with its other records.
void zor_kinds_reset() {
  for (zor_integer_info *p = zor_integer_kinds; p->kind != 0; p++) p->min = p->max = p->umax = nullptr;
}

void zor_kinds_done() {
  for (zor_integer_info *p = zor_integer_kinds; p->kind != 0; p++) {
    for (bignum *b : {&p->min, &p->max, &p->umax}) {
      if (*b) big_free(big_depermanent(*b));
      *b = nullptr;
    }
  }
}

int zor_validate_kind(int type, int kind) {
  switch (type) {
    case BT_INTEGER:
      for (int i = 0; zor_integer_kinds[i].kind != 0; i++)
        if (zor_integer_kinds[i].kind == kind) return i;
      return -1;

    case BT_REAL:
    case BT_COMPLEX:
      for (int i = 0; zor_real_kinds[i].kind != 0; i++)
        if (zor_real_kinds[i].kind == kind) return i;
      return -1;

    case BT_LOGICAL:
      if (zor_option.l1 == 1 && kind == 1) return 0;
      for (int i = 0; zor_logical_kinds[i].kind != 0; i++)
        if (zor_logical_kinds[i].kind == kind) return i;
      return -1;

    case BT_CHARACTER:
      for (int i = 0; zor_character_kinds[i] != 0; i++)
        if (zor_character_kinds[i] == kind) return i;
      return -1;

    default:
      zor_internal_error("zor_validate_kind(): Got bad type");
  }
}

int zor_default_integer_kind(int flag) {
  if (flag && zor_option.default_integer) return zor_option.default_integer;
  return zor_integer_kinds[0].kind;
}

int zor_default_real_kind(int flag) {
  if (flag && zor_option.r_value) return zor_option.r_value;
  return zor_real_kinds[0].kind;
}

int zor_default_double_kind() {
  int twice = 2 * zor_real_kinds[0].kind;
  return zor_validate_kind(BT_REAL, twice) >= 0 ? twice : zor_real_kinds[0].kind;
}

int zor_default_logical_kind() {
  if (zor_option.default_integer) return zor_option.default_integer;
  return zor_logical_kinds[0].kind;
}

int zor_default_complex_kind() { return zor_default_real_kind(1); }

int zor_default_character_kind() { return zor_character_kinds[0]; }

int zor_extended_kind() { return 10; }

int zor_quad_kind() { return 16; }

int zor_pointer_integer_kind() { return 4; }
