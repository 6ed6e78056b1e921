// Packed constant arrays: the elements of a constant array constructor held
// as machine values rather than as a list of constructor nodes, each with
// an expression and a number.  An implied DO with millions of trips makes
// such an array; packed, an element costs 8 bytes or less instead of about
// 300.
//
// Packing is exact or not done at all: an INTEGER packs when its value fits
// an int64, a REAL when its memory image reads back to the very same
// number, and an element that carries anything beyond its value (a symbol,
// a reference, a position other than its constructor node's) does not
// pack.  An element read back is a constant equal in every field to the one
// that was packed, so whoever reads a packed array sees what the list
// would have shown.

#include <cstring>

#include "arith/arith.h"
#include "tree/tree.h"

// ---------------------------------------------------------------------------
// Growing the vectors
// ---------------------------------------------------------------------------

// Makes room for one more element; the vectors double, so appending n
// elements copies O(n) bytes.
static void reserve_element(zor_packed *p) {
  if (p->count < p->capacity) return;
  long capacity = p->capacity == 0 ? 16 : 2 * p->capacity;
  auto *data = static_cast<unsigned char *>(zor_getmem(static_cast<size_t>(capacity) * p->width));
  if (p->count > 0) memcpy(data, p->data, static_cast<size_t>(p->count) * p->width);
  zor_free(p->data);
  p->data = data;
  p->capacity = capacity;
}

static bool same_locus(const zor_locus &a, const zor_locus &b) {
  return a.nextc == b.nextc && a.lb == b.lb && a.column == b.column;
}

// Records that the element just added sits at `where`.
static void add_position(zor_packed *p, const zor_locus &where) {
  if (p->nruns > 0 && same_locus(p->runs[p->nruns - 1].where, where)) {
    p->runs[p->nruns - 1].end = p->count;
    return;
  }
  if (p->nruns == p->runs_capacity) {
    long capacity = p->runs_capacity == 0 ? 4 : 2 * p->runs_capacity;
    auto *runs = static_cast<zor_packed_run *>(zor_getmem(capacity * sizeof(zor_packed_run)));
    if (p->nruns > 0) memcpy(runs, p->runs, p->nruns * sizeof(zor_packed_run));
    zor_free(p->runs);
    p->runs = runs;
    p->runs_capacity = capacity;
  }
  p->runs[p->nruns].end = p->count;
  p->runs[p->nruns].where = where;
  p->nruns++;
}

// The position of element n: the run holding it, by bisection.
static const zor_locus &element_locus(const zor_packed *p, long n) {
  long lo = 0, hi = p->nruns - 1;
  while (lo < hi) {
    long mid = lo + (hi - lo) / 2;
    if (p->runs[mid].end > n)
      hi = mid;
    else
      lo = mid + 1;
  }
  return p->runs[lo].where;
}

// ---------------------------------------------------------------------------
// Encoding one element
// ---------------------------------------------------------------------------

// The bytes an element of this type and kind takes; 0: not packed.
static int element_width(bt type, int kind) {
  switch (type) {
  case BT_INTEGER:
    for (const zor_integer_info *k = zor_integer_kinds; k->kind != 0; k++)
      if (k->kind == kind) return 8;
    return 0;
  case BT_LOGICAL:
    for (const zor_logical_info *k = zor_logical_kinds; k->kind != 0; k++)
      if (k->kind == kind) return 1;
    return 0;
  case BT_REAL:
  case BT_COMPLEX:
    // A kind without a format, which only an erroneous constant could
    // carry, is not packed.
    for (const zor_ff *ff = zor_real_kinds; ff->kind != 0; ff++)
      if (ff->kind == kind)
        return ff->totalsize > 0 && ff->totalsize % 8 == 0
                   ? (type == BT_COMPLEX ? 2 : 1) * ff->totalsize / 8
                   : 0;
    return 0;
  default:
    return 0;
  }
}

static bool same_number(bignum a, bignum b) {
  return a->num_comps == b->num_comps && a->sign == b->sign && a->typeless == b->typeless &&
         a->real_sign == b->real_sign && a->real_exp == b->real_exp && a->ff == b->ff &&
         memcmp(a->comps, b->comps, a->num_comps * sizeof(comp)) == 0;
}

static bool fits_int64(bignum x) {
  int bits = bi_bits(big_copy(x));
  return bits <= 63 ||
         (bits == 64 && bi_compare(big_copy(x), int64_to_bi(INT64_MIN)) == 0);
}

// Writes the image of real `x` of format `ff` to `mem`; false when the
// image would not read back to x exactly.
static bool encode_real(bignum x, zor_ff *ff, unsigned char *mem) {
  if (x == nullptr || x->ff != ff || x->typeless) return false;
  zor_pack_real(big_copy(x), mem);
  bignum back = zor_unpack_real(mem, ff);
  bool same = same_number(x, back);
  big_free(back);
  return same;
}

// Writes element `e` (of the array's type and kind) to `mem`; false when
// it cannot be packed exactly.
static bool encode(const zor_packed *p, const zor_expr *e, unsigned char *mem) {
  switch (p->type) {
  case BT_INTEGER: {
    bignum x = e->value.integer;
    if (x == nullptr || x->typeless || x->ff != nullptr || !fits_int64(x)) return false;
    std::int64_t v = bi_to_int64(big_copy(x));
    memcpy(mem, &v, sizeof v);
    return true;
  }
  case BT_LOGICAL:
    if (e->value.logical != 0 && e->value.logical != 1) return false;
    mem[0] = static_cast<unsigned char>(e->value.logical);
    return true;
  case BT_REAL:
    return encode_real(e->value.real, zor_get_ff(p->kind), mem);
  case BT_COMPLEX: {
    zor_ff *ff = zor_get_ff(p->kind);
    return encode_real(e->value.complex.r, ff, mem) &&
           encode_real(e->value.complex.i, ff, mem + p->width / 2);
  }
  default:
    return false;
  }
}

// Whether `e` is a bare scalar constant that packing can stand for.
static bool packable(const zor_expr *e, const zor_locus &where) {
  return e != nullptr && e->type == EXPR_CONSTANT && e->rank == 0 && e->shape == nullptr &&
         e->symbol == nullptr && e->ref == nullptr && e->ts.derived == nullptr &&
         e->ts.interface == nullptr && e->ts.cl == nullptr && same_locus(e->where, where) &&
         element_width(e->ts.type, e->ts.kind) > 0;
}

// Appends `e` to `p` (not consumed); false, with `p` unchanged, when it
// does not pack.
static bool pack_element(zor_packed *p, const zor_expr *e, const zor_locus &where) {
  if (!packable(e, where) || e->ts.type != p->type || e->ts.kind != p->kind) return false;
  reserve_element(p);
  if (!encode(p, e, p->data + static_cast<size_t>(p->count) * p->width)) return false;
  p->count++;
  add_position(p, where);
  return true;
}

static zor_packed *new_packed(const zor_expr *e) {
  auto *p = static_cast<zor_packed *>(zor_getmem(sizeof(zor_packed)));
  p->type = e->ts.type;
  p->kind = e->ts.kind;
  p->width = element_width(e->ts.type, e->ts.kind);
  return p;
}

// ---------------------------------------------------------------------------
// Reading elements back
// ---------------------------------------------------------------------------

static bignum permanent(bignum x) { return big_permanent(big_clone(x)); }

static zor_expr *decode(const zor_packed *p, long n) {
  const unsigned char *mem = p->data + static_cast<size_t>(n) * p->width;
  zor_expr *e = zor_get_expr();
  e->type = EXPR_CONSTANT;
  e->ts.type = p->type;
  e->ts.kind = p->kind;
  e->where = element_locus(p, n);
  switch (p->type) {
  case BT_INTEGER: {
    std::int64_t v;
    memcpy(&v, mem, sizeof v);
    e->value.integer = permanent(int64_to_bi(v));
    break;
  }
  case BT_LOGICAL:
    e->value.logical = mem[0];
    break;
  case BT_REAL:
    e->value.real = permanent(zor_unpack_real(mem, zor_get_ff(p->kind)));
    break;
  case BT_COMPLEX: {
    zor_ff *ff = zor_get_ff(p->kind);
    e->value.complex.r = permanent(zor_unpack_real(mem, ff));
    e->value.complex.i = permanent(zor_unpack_real(mem + p->width / 2, ff));
    break;
  }
  default:
    zor_internal_error("decode(): Bad packed type");
  }
  return e;
}

long zor_packed_count(const zor_expr *e) { return e->value.constructor.packed->count; }

zor_expr *zor_packed_element(const zor_expr *e, long n) {
  const zor_packed *p = e->value.constructor.packed;
  if (n < 0 || n >= p->count) zor_internal_error("zor_packed_element(): Bad element");
  return decode(p, n);
}

// ---------------------------------------------------------------------------
// Copying, freeing, packing and unpacking whole arrays
// ---------------------------------------------------------------------------

zor_packed *zor_copy_packed(const zor_packed *p) {
  if (p == nullptr) return nullptr;
  auto *q = static_cast<zor_packed *>(zor_getmem(sizeof(zor_packed)));
  *q = *p;
  q->capacity = p->count;
  q->data = nullptr;
  if (p->count > 0) {
    q->data = static_cast<unsigned char *>(zor_getmem(static_cast<size_t>(p->count) * p->width));
    memcpy(q->data, p->data, static_cast<size_t>(p->count) * p->width);
  }
  q->runs_capacity = p->nruns;
  q->runs = nullptr;
  if (p->nruns > 0) {
    q->runs = static_cast<zor_packed_run *>(zor_getmem(p->nruns * sizeof(zor_packed_run)));
    memcpy(q->runs, p->runs, p->nruns * sizeof(zor_packed_run));
  }
  return q;
}

void zor_free_packed(zor_packed *p) {
  if (p == nullptr) return;
  zor_free(p->data);
  zor_free(p->runs);
  zor_free(p);
}

// The elements of `p` as a list of constructor nodes.
static zor_constructor *unpacked_list(const zor_packed *p) {
  zor_constructor *head = nullptr, **tail = &head;
  for (long n = 0; n < p->count; n++) {
    auto *c = static_cast<zor_constructor *>(zor_getmem(sizeof(zor_constructor)));
    c->expr = decode(p, n);
    c->where = c->expr->where;
    *tail = c;
    tail = &c->next;
  }
  return head;
}

void zor_unpack_constructor(zor_expr *e) {
  if (!zor_is_packed(e)) return;
  zor_packed *p = e->value.constructor.packed;
  e->value.constructor.packed = nullptr;
  e->value.constructor.c = unpacked_list(p);
  zor_free_packed(p);
}

zor_constructor *zor_constructor_list(zor_expr *e) {
  zor_unpack_constructor(e);
  return e->value.constructor.c;
}

void zor_pack_constructor(zor_expr *e) {
  if (e == nullptr || e->type != EXPR_ARRAY || zor_is_packed(e)) return;
  zor_constructor *list = e->value.constructor.c;
  if (list == nullptr || list->iterator != nullptr || !packable(list->expr, list->where)) return;
  zor_packed *p = new_packed(list->expr);
  for (zor_constructor *c = list; c != nullptr; c = c->next)
    if (c->iterator != nullptr || !pack_element(p, c->expr, c->where)) {
      zor_free_packed(p);
      return;
    }
  zor_free_constructor(list);
  e->value.constructor.c = nullptr;
  e->value.constructor.packed = p;
}

// ---------------------------------------------------------------------------
// Element lists under construction
// ---------------------------------------------------------------------------

static void append_node(zor_element_list *list, zor_expr *e, const zor_locus &where,
                        zor_iterator *iterator) {
  if (list->tail == nullptr) list->tail = &list->head;
  auto *c = static_cast<zor_constructor *>(zor_getmem(sizeof(zor_constructor)));
  c->expr = e;
  c->iterator = iterator;
  c->where = where;
  *list->tail = c;
  list->tail = &c->next;
}

void zor_add_element(zor_element_list *list, zor_expr *e, const zor_locus *where,
                     zor_iterator *iterator) {
  if (list->head == nullptr) {
    if (list->packed == nullptr && iterator == nullptr && packable(e, *where))
      list->packed = new_packed(e);
    if (list->packed != nullptr && iterator == nullptr && pack_element(list->packed, e, *where)) {
      zor_free_expr(e);
      return;
    }
    if (list->packed != nullptr) {
      // From this element on the list is plain: the elements packed so far
      // become nodes in front of it.
      zor_packed *p = list->packed;
      list->packed = nullptr;
      list->head = unpacked_list(p);
      list->tail = &list->head;
      while (*list->tail != nullptr) list->tail = &(*list->tail)->next;
      zor_free_packed(p);
    }
  }
  append_node(list, e, *where, iterator);
}

void zor_take_elements(zor_element_list *list, zor_expr *array) {
  if (array->value.constructor.c != nullptr || array->value.constructor.packed != nullptr)
    zor_internal_error("zor_take_elements(): Array not empty");
  array->value.constructor.c = list->head;
  array->value.constructor.packed = list->packed;
  *list = zor_element_list{};
}

void zor_free_elements(zor_element_list *list) {
  zor_free_constructor(list->head);
  zor_free_packed(list->packed);
  *list = zor_element_list{};
}

// ---------------------------------------------------------------------------
// Range
// ---------------------------------------------------------------------------

// An int64 bound of the kind's range; a bound beyond int64 bounds nothing
// that is packed.
static std::int64_t int64_bound(bignum b, std::int64_t beyond) {
  return bi_bits(big_copy(b)) <= 63 ? bi_to_int64(big_copy(b)) : beyond;
}

long zor_packed_out_of_range(const zor_expr *e) {
  const zor_packed *p = e->value.constructor.packed;
  if (p->type != BT_INTEGER) return -1;
  zor_integer_info *k = zor_int_info(p->kind);
  std::int64_t lo = int64_bound(k->min, INT64_MIN), hi = int64_bound(k->max, INT64_MAX);
  for (long n = 0; n < p->count; n++) {
    std::int64_t v;
    memcpy(&v, p->data + static_cast<size_t>(n) * p->width, sizeof v);
    if (v < lo || v > hi) return n;
  }
  return -1;
}
