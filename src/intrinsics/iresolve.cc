// Result types and run-time names of intrinsic references that are not
// folded.
//
// Once a reference has been matched to a table entry and could not be
// folded, the entry's resolver fixes the reference's type, kind, rank and,
// where it can be known here, its shape; brings some arguments to the kinds
// the run-time routines take (`default_int`, `default_logical`); and names
// the run-time routine.  Every routine name is interned in the string
// store, so equal names are one pointer; shutting this down releases the
// store.  Resolvers take the reference and then its actual arguments in
// formal order, an absent optional argument as none.

#include "intrinsics/intrinsics.h"

#include <algorithm>
#include <initializer_list>

#include "arith/arith.h"
#include "resolve/resolve.h"

void zor_iresolve_init_1() {}
void zor_iresolve_done_1() { free_strings(); }

// ---------------------------------------------------------------------------
// Shared pieces
// ---------------------------------------------------------------------------

static int first_integer_kind() { return zor_integer_kinds[0].kind; }

static char letter(const zor_expr *x) { return zor_type_letter(x->ts.type); }

// Sets the reference's type to `type` of `kind` with no length.
static void set_type(zor_expr *e, bt type, int kind) {
  zor_clear_ts(&e->ts);
  e->ts.type = type;
  e->ts.kind = kind;
}

// An elemental reference takes the rank (and the shape) of its array
// arguments; they conform, so the first of the highest rank stands for all.
static void elemental_rank(zor_expr *e, std::initializer_list<zor_expr *> args) {
  zor_expr *widest = nullptr;
  for (zor_expr *x : args)
    if (x != nullptr && x->rank > 0 && (widest == nullptr || x->rank > widest->rank)) widest = x;
  e->rank = widest != nullptr ? widest->rank : 0;
  e->shape = widest != nullptr ? widest->shape : nullptr;
}

// The reference takes the whole type (kind and length too), rank and shape of `x`.
static void same_as(zor_expr *e, zor_expr *x) {
  e->ts = x->ts;
  e->rank = x->rank < 0 ? 0 : x->rank;
  e->shape = x->shape;
}

// A shape extent that lives in the shape pool.
static bignum extent(std::int64_t n) { return big_permanent(big_clone(int64_to_bi(n))); }

// The value of an optional constant KIND argument, else `otherwise`.
static int kind_value(zor_expr *k, int otherwise) {
  int v;
  if (k == nullptr || zor_extract_int(k, &v) != nullptr) return otherwise;
  return v;
}

// A constant scalar INTEGER argument that fits an int; false otherwise.
static bool constant_int(zor_expr *x, int *v) {
  return x != nullptr && x->type == EXPR_CONSTANT && x->ts.type == BT_INTEGER &&
         zor_extract_int(x, v) == nullptr;
}

// Converts a present integer argument of another kind to the table's first
// integer kind, which the run-time routines take for DIM, SHIFT and the like.
static void default_int(zor_expr *x) {
  if (x == nullptr || x->ts.kind == first_integer_kind()) return;
  zor_typespec ts;
  zor_clear_ts(&ts);
  ts.type = BT_INTEGER;
  ts.kind = first_integer_kind();
  (void)zor_convert_type(x, &ts, 0);
}

// Converts a present scalar MASK to the default logical kind.
static void default_logical(zor_expr *x) {
  if (x == nullptr || x->rank > 0 || x->ts.kind == zor_default_logical_kind()) return;
  zor_typespec ts;
  zor_clear_ts(&ts);
  ts.type = BT_LOGICAL;
  ts.kind = zor_default_logical_kind();
  (void)zor_convert_type(x, &ts, 1);
}

// The rank of a reduction along DIM: one less than the array's with DIM on
// an array of rank above 1, otherwise a scalar.
static int reduced_rank(zor_expr *array, zor_expr *dim) {
  return dim != nullptr && array->rank > 1 ? array->rank - 1 : 0;
}

// A rank-1 result whose one extent is `n` (none when negative).
static void vector_of(zor_expr *e, int n) {
  e->rank = 1;
  e->shape = zor_get_shape(1);
  e->shape[0] = extent(std::max(n, 0));
}

// ---------------------------------------------------------------------------
// Elemental functions whose result has the first argument's type
// ---------------------------------------------------------------------------

// The reference takes the type of `x` and the rank of the widest argument;
// the routine is `pattern` formatted with the letter and kind of `x`.
static void like_first(zor_expr *e, const char *pattern, zor_expr *x,
                       std::initializer_list<zor_expr *> args) {
  e->ts = x->ts;
  elemental_rank(e, args);
  e->value.function.iname = zor_get_fstring(pattern, letter(x), x->ts.kind);
}

// The same, with a pattern that takes only the kind of `x`.
static void like_first_kind(zor_expr *e, const char *pattern, zor_expr *x,
                            std::initializer_list<zor_expr *> args) {
  e->ts = x->ts;
  elemental_rank(e, args);
  e->value.function.iname = zor_get_fstring(pattern, x->ts.kind);
}



void zor_resolve_abs(zor_expr *e, zor_expr *a) {
  like_first(e, "_zor_abs_%c%d", a, {a});
  if (a->ts.type == BT_COMPLEX) set_type(e, BT_REAL, a->ts.kind);
}


// SCALE and SET_EXPONENT: like_first_kind, with I at the first integer kind.
static void real_by_int(zor_expr *e, const char *pattern, zor_expr *x, zor_expr *i) {
  default_int(i);
  like_first_kind(e, pattern, x, {x, i});
}

void zor_resolve_nearest(zor_expr *e, zor_expr *x, zor_expr *s) {
  e->ts = x->ts;
  elemental_rank(e, {x, s});
  e->value.function.iname = zor_get_fstring("_zor_nearest_%d_%d", x->ts.kind, s->ts.kind);
}


void zor_resolve_ishft(zor_expr *e, zor_expr *i, zor_expr *shift) {
  default_int(shift);
  e->ts = i->ts;
  elemental_rank(e, {i, shift});
  e->value.function.iname = zor_get_string("_zor_ishft");
}
void zor_resolve_ishftc(zor_expr *e, zor_expr *i, zor_expr *shift, zor_expr *size) {
  default_int(shift);
  default_int(size);
  e->ts = i->ts;
  elemental_rank(e, {i, shift, size});
  e->value.function.iname = zor_get_string("_zor_ishftc");
}

// ADJUSTL and ADJUSTR leave the routine name alone.
void zor_resolve_adjustl(zor_expr *e, zor_expr *string) {
  e->ts = string->ts;
  elemental_rank(e, {string});
}
void zor_resolve_adjustr(zor_expr *e, zor_expr *string) { zor_resolve_adjustl(e, string); }

// BESJN and BESYN: X's type, with N at the first integer kind.
static void bessel_n(zor_expr *e, const char *pattern, zor_expr *n, zor_expr *x) {
  default_int(n);
  like_first_kind(e, pattern, x, {n, x});
}

// ---------------------------------------------------------------------------
// Elemental functions with a result type of their own
// ---------------------------------------------------------------------------

void zor_resolve_aimag(zor_expr *e, zor_expr *z) {
  set_type(e, BT_REAL, z->ts.kind);
  elemental_rank(e, {z});
  e->value.function.iname = zor_get_fstring("_zor_aimag_%d", z->ts.kind);
}

// AINT and ANINT: A's type, of KIND (A's kind without it).
static void real_rounding(zor_expr *e, const char *pattern, zor_expr *a, zor_expr *kind) {
  set_type(e, a->ts.type, kind_value(kind, a->ts.kind));
  elemental_rank(e, {a});
  e->value.function.iname = zor_get_fstring(pattern, e->ts.kind, a->ts.kind);
}

// A character of `kind` and length 1, named by that kind.
static void one_character(zor_expr *e, int kind, zor_expr *i) {
  set_type(e, BT_CHARACTER, kind);
  e->ts.cl = zor_unity_charlen;
  elemental_rank(e, {i});
  e->value.function.iname = zor_get_fstring("_zor_char_%d", kind);
}
void zor_resolve_achar(zor_expr *e, zor_expr *i) {
  one_character(e, zor_default_character_kind(), i);
}
void zor_resolve_char(zor_expr *e, zor_expr *i, zor_expr *kind) {
  one_character(e, kind_value(kind, zor_default_character_kind()), i);
}

void zor_resolve_btest(zor_expr *e, zor_expr *i, zor_expr *pos) {
  set_type(e, BT_LOGICAL, zor_default_logical_kind());
  elemental_rank(e, {i, pos});
  e->value.function.iname = zor_get_fstring("_zor_btest_%d_%d", i->ts.kind, pos->ts.kind);
}

// CEILING, FLOOR and NINT: an integer of KIND (default integer without it).
static void rounding(zor_expr *e, const char *pattern, zor_expr *a, zor_expr *kind) {
  set_type(e, BT_INTEGER, kind_value(kind, zor_default_integer_kind(1)));
  elemental_rank(e, {a});
  e->value.function.iname = zor_get_fstring(pattern, e->ts.kind, a->ts.kind);
}
void zor_resolve_idnint(zor_expr *e, zor_expr *a) { rounding(e, "_zor_nint_%d_r%d", a, nullptr); }

void zor_resolve_cmplx(zor_expr *e, zor_expr *x, zor_expr *y, zor_expr *kind) {
  set_type(e, BT_COMPLEX, kind_value(kind, zor_default_real_kind(1)));
  elemental_rank(e, {x, y});
  e->value.function.iname = zor_get_string("_zor_cmplx");
}

void zor_resolve_dble(zor_expr *e, zor_expr *a) {
  set_type(e, BT_REAL, zor_default_double_kind());
  elemental_rank(e, {a});
  e->value.function.iname = zor_get_fstring("_zor_dble_%c%d", letter(a), a->ts.kind);
}

// An integer of the first integer kind (EXPONENT, ICHAR and the string
// inquiries), the routine named by the kind of `x`.
static void first_integer(zor_expr *e, const char *pattern, zor_expr *x,
                          std::initializer_list<zor_expr *> args) {
  set_type(e, BT_INTEGER, first_integer_kind());
  elemental_rank(e, args);
  e->value.function.iname = zor_get_fstring(pattern, x->ts.kind);
}

void zor_resolve_int(zor_expr *e, zor_expr *a, zor_expr *kind) {
  set_type(e, BT_INTEGER, kind_value(kind, zor_default_integer_kind(1)));
  elemental_rank(e, {a});
  e->value.function.iname =
      zor_get_fstring("_zor_int_%d_%c%d", e->ts.kind, letter(a), a->ts.kind);
}

void zor_resolve_real(zor_expr *e, zor_expr *a, zor_expr *kind) {
  int otherwise = a->ts.type == BT_COMPLEX ? a->ts.kind : zor_default_real_kind(1);
  set_type(e, BT_REAL, kind_value(kind, otherwise));
  elemental_rank(e, {a});
  e->value.function.iname =
      zor_get_fstring("_zor_real_%d_%c%d", e->ts.kind, letter(a), a->ts.kind);
}

void zor_resolve_logical(zor_expr *e, zor_expr *l, zor_expr *kind) {
  set_type(e, BT_LOGICAL, kind_value(kind, zor_default_logical_kind()));
  elemental_rank(e, {l});
  e->value.function.iname =
      zor_get_fstring("_zor_logical_%d_%c%d", e->ts.kind, letter(l), l->ts.kind);
}

// A default logical (ISNAN, IS_IOSTAT_END, IS_IOSTAT_EOR), the routine
// named by the kind of `x`.
static void default_logical_result(zor_expr *e, const char *pattern, zor_expr *x,
                                   std::initializer_list<zor_expr *> args) {
  set_type(e, BT_LOGICAL, zor_default_logical_kind());
  elemental_rank(e, args);
  e->value.function.iname = zor_get_fstring(pattern, x->ts.kind);
}

// LEN_TRIM, SCAN and VERIFY are elemental in their string; LEN is not.
void zor_resolve_len(zor_expr *e, zor_expr *string) {
  first_integer(e, "_zor_len_%d", string, {});
}

// A character of the string's kind whose length is known only at run time.
static void open_length_string(zor_expr *e, const char *pattern, zor_expr *string) {
  set_type(e, BT_CHARACTER, string->ts.kind);
  e->ts.cl = zor_unknown_charlen;
  e->rank = 0;
  e->value.function.iname = zor_get_fstring(pattern, string->ts.kind);
}
void zor_resolve_repeat(zor_expr *e, zor_expr *string, zor_expr *) {
  open_length_string(e, "_zor_repeat_%d", string);
}
void zor_resolve_trim(zor_expr *e, zor_expr *string) {
  open_length_string(e, "_zor_trim_%d", string);
}

// ---------------------------------------------------------------------------
// MAX and MIN
// ---------------------------------------------------------------------------

// The first argument's type unless the entry's own result type is fixed
// and differs from it (AMAX0 gives a real); the rank of the widest
// argument; the routine is named after the entry.
void zor_resolve_minmax(zor_expr *e, zor_intrinsic_sym *isym, zor_expr *first) {
  if (first != nullptr) e->ts = first->ts;
  if (isym->ts.type != BT_UNKNOWN &&
      (first == nullptr || isym->ts.type != first->ts.type || isym->ts.kind != first->ts.kind))
    e->ts = isym->ts;
  zor_expr *widest = nullptr;
  for (zor_actual_arglist *a = e->value.function.actual; a != nullptr; a = a->next) {
    zor_expr *x = a->type == ARG_ALT_RETURN ? nullptr : a->u.expr;
    if (x != nullptr && x->rank > 0 && (widest == nullptr || x->rank > widest->rank)) widest = x;
  }
  e->rank = widest != nullptr ? widest->rank : 0;
  e->shape = widest != nullptr ? widest->shape : nullptr;
  e->value.function.iname = zor_get_string(isym->name);
}

// ---------------------------------------------------------------------------
// Reductions and location functions
// ---------------------------------------------------------------------------

static void mask_reduction(zor_expr *e, const char *pattern, zor_expr *mask, zor_expr *dim) {
  default_int(dim);
  e->ts = mask->ts;
  e->rank = reduced_rank(mask, dim);
  e->shape = nullptr;
  e->value.function.iname =
      zor_get_fstring(pattern, dim != nullptr && mask->rank > 1 ? "d" : "", mask->ts.kind);
}

void zor_resolve_count(zor_expr *e, zor_expr *mask, zor_expr *dim) {
  default_int(dim);
  set_type(e, BT_INTEGER, first_integer_kind());
  bool along = dim != nullptr && mask->rank != 1;
  e->rank = along && mask->rank > 1 ? mask->rank - 1 : 0;
  e->value.function.iname =
      zor_get_fstring(along ? "_zor_countd_%d" : "_zor_count_%d", mask->ts.kind);
}

// SUM, PRODUCT, MAXVAL and MINVAL: the array's type, reduced along DIM.
static void array_reduction(zor_expr *e, const char *pattern, zor_expr *array, zor_expr *dim,
                            zor_expr *mask) {
  default_int(dim);
  bool scalar_mask = mask != nullptr && mask->rank == 0;
  if (scalar_mask) default_logical(mask);
  e->ts = array->ts;
  e->rank = reduced_rank(array, dim);
  e->shape = nullptr;
  const char *suffix = dim != nullptr && array->rank > 1 ? (scalar_mask ? "1d" : "d")
                                                         : (scalar_mask ? "1" : "");
  e->value.function.iname = zor_get_fstring(pattern, suffix, letter(array), array->ts.kind);
}

// MAXLOC and MINLOC: without DIM a vector of one subscript per dimension;
// with DIM the array's shape less that dimension, when both are known.
// The MASK plays no part.
static void location(zor_expr *e, const char *pattern, zor_expr *array, zor_expr *dim,
                     zor_expr *) {
  default_int(dim);
  set_type(e, BT_INTEGER, first_integer_kind());
  e->shape = nullptr;
  const char *suffix = "";
  if (dim == nullptr) {
    vector_of(e, array->rank);
  } else {
    suffix = array->rank == 1 ? "1" : "d";
    e->rank = array->rank > 0 ? array->rank - 1 : 0;
    int d;
    if (e->rank > 0 && array->shape != nullptr && constant_int(dim, &d) && d >= 1 &&
        d <= array->rank) {
      bool known = true;
      for (int i = 0; i < array->rank; i++)
        if (array->shape[i] == nullptr) known = false;
      if (known) {
        e->shape = zor_get_shape(e->rank);
        for (int i = 0, k = 0; i < array->rank; i++)
          if (i != d - 1) e->shape[k++] = big_permanent(big_clone(big_copy(array->shape[i])));
      }
    }
  }
  e->value.function.iname = zor_get_fstring(pattern, suffix, letter(array), array->ts.kind);
}

// ---------------------------------------------------------------------------
// Array products
// ---------------------------------------------------------------------------

// The type of a product of two arrays: two logicals give a logical (of
// `logical_kind`), two numerics their common type; anything else, which
// the argument checks reject, keeps the first's type.
static void product_type(zor_expr *e, zor_expr *a, zor_expr *b, int logical_kind) {
  if (a->ts.type == BT_LOGICAL && b->ts.type == BT_LOGICAL)
    set_type(e, BT_LOGICAL, logical_kind);
  else if (zor_numeric_ts(&a->ts) && zor_numeric_ts(&b->ts))
    zor_binary_result_type(&a->ts, &b->ts, &e->ts);
  else
    e->ts = a->ts;
}

void zor_resolve_dot_product(zor_expr *e, zor_expr *a, zor_expr *b) {
  product_type(e, a, b, zor_default_logical_kind());
  e->rank = 0;
  e->shape = nullptr;
  e->value.function.iname = zor_get_fstring("_zor_dot_product_%c%d_%c%d", letter(a),
                                            a->ts.kind, letter(b), b->ts.kind);
}

void zor_resolve_matmul(zor_expr *e, zor_expr *a, zor_expr *b) {
  product_type(e, a, b, std::max(a->ts.kind, b->ts.kind));
  e->rank = a->rank == 2 && b->rank == 2 ? 2 : 1;
  e->shape = nullptr;
  e->value.function.iname =
      zor_get_fstring("_zor_matmul%d%d_%c%d%c%d", a->rank, b->rank, letter(a), a->ts.kind,
                      letter(b), b->ts.kind);
}

// ---------------------------------------------------------------------------
// Array construction and manipulation
// ---------------------------------------------------------------------------

void zor_resolve_cshift(zor_expr *e, zor_expr *array, zor_expr *shift, zor_expr *dim) {
  bool array_shift = shift->rank > 0;
  if (!array_shift) default_int(shift);
  default_int(dim);
  same_as(e, array);
  e->value.function.iname = zor_get_fstring("_zor_cshift%d", array_shift ? 2 : 1);
}

void zor_resolve_eoshift(zor_expr *e, zor_expr *array, zor_expr *shift, zor_expr *boundary,
                         zor_expr *dim) {
  bool array_shift = shift->rank > 0;
  if (!array_shift) default_int(shift);
  default_int(dim);
  same_as(e, array);
  if (boundary != nullptr && boundary->rank > 0)
    e->value.function.iname = zor_get_fstring("_zor_eoshift%d", array_shift ? 4 : 3);
  else
    e->value.function.iname = zor_get_fstring("_zor_eoshift%d_%c%d", array_shift ? 2 : 1,
                                              letter(array), array->ts.kind);
}

void zor_resolve_lbound(zor_expr *e, zor_expr *array, zor_expr *dim) {
  default_int(dim);
  set_type(e, BT_INTEGER, first_integer_kind());
  if (dim == nullptr)
    vector_of(e, array->rank);
  else
    e->rank = 0;
  e->value.function.iname = zor_get_string("_zor_lbound");
}
void zor_resolve_ubound(zor_expr *e, zor_expr *array, zor_expr *dim) {
  zor_resolve_lbound(e, array, dim);
  e->value.function.iname = zor_get_string("_zor_ubound");
}

void zor_resolve_shape(zor_expr *e, zor_expr *source) {
  set_type(e, BT_INTEGER, first_integer_kind());
  vector_of(e, source->rank);
  e->value.function.iname = zor_get_string("_zor_shape");
}

void zor_resolve_size(zor_expr *e, zor_expr *, zor_expr *dim) {
  default_int(dim);
  set_type(e, BT_INTEGER, first_integer_kind());
  e->rank = 0;
  e->value.function.iname = zor_get_string("_zor_size");
}

void zor_resolve_pack(zor_expr *e, zor_expr *array, zor_expr *mask, zor_expr *) {
  e->ts = array->ts;
  e->rank = 1;
  e->shape = nullptr;
  e->value.function.iname = zor_get_string(mask->rank > 0 ? "_zor_pack" : "_zor_pack_s");
}

void zor_resolve_unpack(zor_expr *e, zor_expr *vector, zor_expr *mask, zor_expr *field) {
  e->ts = vector->ts;
  e->rank = mask->rank < 0 ? 0 : mask->rank;
  e->shape = mask->shape;
  e->value.function.iname = zor_get_string(field->rank > 0 ? "_zor_unpack" : "_zor_unpack_s");
}

// The rank is the number of elements of SHAPE, when that is known.
void zor_resolve_reshape(zor_expr *e, zor_expr *source, zor_expr *shape, zor_expr *,
                         zor_expr *) {
  e->ts = source->ts;
  e->shape = nullptr;
  bignum n = zor_array_size(shape);
  if (n != nullptr) {
    if (bi_bits(big_copy(n)) < 8) {
      int rank = bi_to_int(big_copy(n));
      if (rank >= 1 && rank <= ZOR_MAX_DIMENSIONS) e->rank = rank;
    }
    big_free(n);
  }
  e->value.function.iname = zor_get_string("_zor_reshape");
}

// With a known SOURCE shape (a scalar's is empty) and constant DIM and
// NCOPIES, NCOPIES is inserted into the shape before dimension DIM.
void zor_resolve_spread(zor_expr *e, zor_expr *source, zor_expr *dim, zor_expr *ncopies) {
  default_int(dim);
  e->ts = source->ts;
  int rank = source->rank < 0 ? 0 : source->rank;
  e->rank = rank + 1;
  e->shape = nullptr;
  int d, copies;
  bool known = rank == 0 || source->shape != nullptr;
  for (int i = 0; known && i < rank; i++)
    if (source->shape[i] == nullptr) known = false;
  if (known && constant_int(dim, &d) && d >= 1 && d <= rank + 1 &&
      constant_int(ncopies, &copies)) {
    e->shape = zor_get_shape(e->rank);
    for (int i = 0, k = 0; i < e->rank; i++)
      e->shape[i] = i == d - 1 ? extent(std::max(copies, 0))
                               : big_permanent(big_clone(big_copy(source->shape[k++])));
  }
  e->value.function.iname = zor_get_string(source->rank > 0 ? "_zor_spread" : "_zor_spread_s");
}

void zor_resolve_transfer(zor_expr *e, zor_expr *, zor_expr *mold, zor_expr *size) {
  e->ts = mold->ts;
  e->shape = nullptr;
  int n;
  if (size != nullptr && constant_int(size, &n))
    vector_of(e, n);
  else
    e->rank = size != nullptr || mold->rank > 0 ? 1 : 0;
  e->value.function.iname = zor_get_string("_zor_transfer");
}

void zor_resolve_transpose(zor_expr *e, zor_expr *matrix) {
  e->ts = matrix->ts;
  e->rank = 2;
  e->shape = nullptr;
  if (matrix->rank == 2 && matrix->shape != nullptr && matrix->shape[0] != nullptr &&
      matrix->shape[1] != nullptr) {
    e->shape = zor_get_shape(2);
    e->shape[0] = big_permanent(big_clone(big_copy(matrix->shape[1])));
    e->shape[1] = big_permanent(big_clone(big_copy(matrix->shape[0])));
  }
  e->value.function.iname = zor_get_string("_zor_transpose");
}

// ---------------------------------------------------------------------------
// Timing functions
// ---------------------------------------------------------------------------

// DTIME and ETIME: a scalar of the first real kind; the routine is `name`.
static void timing(zor_expr *e, const char *name, zor_expr *) {
  set_type(e, BT_REAL, zor_real_kinds[0].kind);
  e->rank = 0;
  e->value.function.iname = zor_get_string(name);
}

// ---------------------------------------------------------------------------
// The resolvers that follow a pattern
// ---------------------------------------------------------------------------

// The rows of resolvers.def: an elemental row calls its form with the
// pattern, the first argument and every argument; another row calls its
// form with the pattern and the arguments.
#define ZOR_RESOLVER_PARAMS_1(a) zor_expr *a
#define ZOR_RESOLVER_PARAMS_2(a, b) zor_expr *a, zor_expr *b
#define ZOR_RESOLVER_PARAMS_3(a, b, c) zor_expr *a, zor_expr *b, zor_expr *c
#define ZOR_RESOLVER_PICK(_1, _2, _3, name, ...) name
#define ZOR_RESOLVER_PARAMS(...)                                               \
  ZOR_RESOLVER_PICK(__VA_ARGS__, ZOR_RESOLVER_PARAMS_3, ZOR_RESOLVER_PARAMS_2, \
                    ZOR_RESOLVER_PARAMS_1)(__VA_ARGS__)
#define ZOR_FIRST_ARGUMENT(first, ...) first
#define ZOR_ELEMENTAL(name, form, pattern, ...)                            \
  void zor_resolve_##name(zor_expr *e, ZOR_RESOLVER_PARAMS(__VA_ARGS__)) { \
    form(e, pattern, ZOR_FIRST_ARGUMENT(__VA_ARGS__), {__VA_ARGS__});      \
  }
#define ZOR_RESOLVER(name, form, pattern, ...)                             \
  void zor_resolve_##name(zor_expr *e, ZOR_RESOLVER_PARAMS(__VA_ARGS__)) { \
    form(e, pattern, __VA_ARGS__);                                         \
  }
#include "intrinsics/resolvers.def"
#undef ZOR_ELEMENTAL
#undef ZOR_RESOLVER

// ---------------------------------------------------------------------------
// Subroutines
// ---------------------------------------------------------------------------

// The first actual argument of a call, or none.
static zor_expr *first_actual(zor_code *c) {
  zor_actual_arglist *a = c->ext.sub.actual;
  return a != nullptr && a->type != ARG_ALT_RETURN ? a->u.expr : nullptr;
}

// The routine `pattern` formatted with the kind of the first argument.
static void by_first_kind(zor_code *c, const char *pattern) {
  zor_expr *x = first_actual(c);
  c->ext.sub.sub_name = zor_get_fstring(pattern, x != nullptr ? x->ts.kind : 0);
}

void zor_resolve_cpu_time(zor_code *c) { by_first_kind(c, "_zor_cpu_time_%d"); }
void zor_resolve_random_number(zor_code *c) { by_first_kind(c, "_zor_random_%d"); }
void zor_resolve_getarg(zor_code *c) { by_first_kind(c, "_zor_getarg_%d"); }

void zor_resolve_exit(zor_code *c) {
  zor_expr *code = first_actual(c);
  c->ext.sub.sub_name = code != nullptr ? zor_get_fstring("_zor_exit_%d", code->ts.kind)
                                        : zor_get_string("_zor_exit");
}
