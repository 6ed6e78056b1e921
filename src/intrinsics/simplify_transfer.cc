// Folding of TRANSFER.
//
// The constant SOURCE is laid out as the bytes the target keeps in memory
// (its "image"), element after element, and the result is read back from
// those bytes as values of MOLD's type.  The target is x86-64, so every
// image is little-endian: integers and logicals are the two's-complement
// images of their kind's byte size, reals the memory images of their
// formats, a complex value its real part followed by its imaginary part,
// characters their bytes, and a structure its components one after another
// in the slots the storage-size routine gives them (a pointer component 8
// bytes, an array component the size of its descriptor).
//
// The bytes are held in a growing buffer limited to `max_image_bytes`, and
// a result of more than `max_result_elements` elements or
// `max_image_bytes` bytes is not folded: the reference then stays a call
// evaluated at run time, so a huge SIZE cannot make the folder allocate
// without bound.

#include "intrinsics/intrinsics.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "arith/arith.h"

namespace {

constexpr std::int64_t max_image_bytes = std::int64_t{1} << 24;
constexpr std::int64_t max_result_elements = std::int64_t{1} << 20;
// Deeper nesting of derived types than this is not folded (only a faulty
// type, one that contains itself, could reach it).
constexpr int max_type_depth = 64;

// Slots of the components that are not stored in place.
constexpr int pointer_slot = 8;
int descriptor_slot(int rank) { return 20 + 12 * rank; }

using image = std::vector<unsigned char>;

}  // namespace

static bignum keep(bignum x) { return big_permanent(big_clone(x)); }

// ---------------------------------------------------------------------------
// Storage sizes
// ---------------------------------------------------------------------------

// The constant length of a CHARACTER type into *length; false when it is
// not a constant in 0 .. max_image_bytes.
static bool constant_length(const zor_typespec *ts, int *length) {
  zor_expr *len = ts->cl != nullptr ? ts->cl->length : nullptr;
  if (len == nullptr || len->type != EXPR_CONSTANT || len->ts.type != BT_INTEGER) return false;
  if (zor_extract_int(len, length) != nullptr) return false;
  return *length >= 0 && *length <= max_image_bytes;
}

// The storage size in bytes of one value of `ts`, or -1 when it is not
// known here (a length that is not constant, an unknown type or kind) or
// is too large to fold.
static std::int64_t type_size(const zor_typespec *ts, int depth = 0) {
  switch (ts->type) {
    case BT_INTEGER:
    case BT_REAL:
    case BT_COMPLEX:
    case BT_LOGICAL:
      if (zor_validate_kind(ts->type, ts->kind) < 0) return -1;
      break;
    case BT_CHARACTER: {
      int length;
      if (!constant_length(ts, &length)) return -1;
      break;
    }
    case BT_DERIVED: {
      if (ts->derived == nullptr || depth > max_type_depth) return -1;
      std::int64_t total = 0;
      for (zor_component *c = ts->derived->components; c != nullptr; c = c->next) {
        if (c->as != nullptr || c->pointer) continue;
        std::int64_t s = type_size(&c->ts, depth + 1);
        if (s < 0) return -1;
        total += s;
        if (total > max_image_bytes) return -1;
      }
      break;
    }
    default:
      return -1;
  }
  std::int64_t size = zor_front_ts_size(ts);
  return size <= max_image_bytes ? size : -1;
}

// The slot of a component inside its structure's image.
static std::int64_t component_slot(const zor_component *c) {
  if (c->as != nullptr) return descriptor_slot(c->as->rank);
  if (c->pointer) return pointer_slot;
  return type_size(&c->ts);
}

// ---------------------------------------------------------------------------
// Packing the source
// ---------------------------------------------------------------------------

static bool pack(zor_expr *e, image &out, int depth);

// The elements of a (possibly nested) constructor, one after another.
static bool pack_elements(zor_expr *array, image &out, int depth) {
  if (zor_is_packed(array)) {
    for (long i = 0, n = zor_packed_count(array); i < n; i++) {
      zor_expr *e = zor_packed_element(array, i);
      bool ok = pack(e, out, depth);
      zor_free_expr(e);
      if (!ok) return false;
    }
    return true;
  }
  for (zor_constructor *c = array->value.constructor.c; c != nullptr; c = c->next) {
    if (c->iterator != nullptr) return false;
    if (!pack(c->expr, out, depth)) return false;
  }
  return true;
}

// The element count of explicit-shape bounds when it is known
// and at most `limit`, else -1.
static std::int64_t spec_elements(zor_array_spec *as, std::int64_t limit) {
  bignum count = zor_array_spec_size(as);
  if (count == nullptr) return -1;
  if (bi_compare(big_copy(count), int64_to_bi(limit)) > 0) {
    big_free(count);
    return -1;
  }
  return bi_to_int64(count);
}

// One component value into its slot: array components element by element
// (a scalar value standing for every element), a CHARACTER value cut or
// blank-padded to the component's length, the rest of the slot zero.
// Elements that do not fit an array component's slot have no place in
// the image: false.
static bool pack_component(zor_expr *value, zor_component *c, image &out, int depth) {
  std::int64_t slot = component_slot(c);
  if (slot < 0) return false;
  std::size_t start = out.size();
  if (value->type == EXPR_ARRAY) {
    if (!pack_elements(value, out, depth)) return false;
  } else if (c->as != nullptr && value->type != EXPR_NULL) {
    std::int64_t n = spec_elements(c->as, slot);
    if (n < 0) return false;
    for (std::int64_t i = 0; i < n; i++)
      if (!pack(value, out, depth) || static_cast<std::int64_t>(out.size() - start) > slot)
        return false;
  } else if (!pack(value, out, depth)) {
    return false;
  }
  bool string = c->ts.type == BT_CHARACTER && c->as == nullptr && value->type == EXPR_CONSTANT;
  if (static_cast<std::int64_t>(out.size() - start) > slot) {
    if (!string) return false;
    out.resize(start + slot);
  }
  out.resize(start + slot, string ? ' ' : 0);
  return true;
}

static bool pack_structure(zor_expr *e, image &out, int depth) {
  if (e->ts.type != BT_DERIVED || e->ts.derived == nullptr || depth > max_type_depth) return false;
  zor_constructor *v = e->value.constructor.c;
  for (zor_component *c = e->ts.derived->components; c != nullptr; c = c->next, v = v->next) {
    if (v == nullptr || v->expr == nullptr || v->iterator != nullptr) return false;
    if (!pack_component(v->expr, c, out, depth + 1)) return false;
  }
  return v == nullptr;
}

static void append(image &out, const unsigned char *bytes, std::size_t n) {
  out.insert(out.end(), bytes, bytes + n);
}

// Appends the image of one value (a constant, a structure, a null pointer
// or a constructor of them); false when a value cannot be laid out here.
static bool pack(zor_expr *e, image &out, int depth) {
  if (e == nullptr || static_cast<std::int64_t>(out.size()) > max_image_bytes) return false;
  switch (e->type) {
    case EXPR_NULL: {
      static const unsigned char null_pointer[4] = {0, 0, 0, 0};
      append(out, null_pointer, sizeof null_pointer);
      return true;
    }
    case EXPR_STRUCTURE: return pack_structure(e, out, depth);
    case EXPR_ARRAY: return pack_elements(e, out, depth);
    case EXPR_CONSTANT: break;
    default: return false;
  }
  // The widest scalar image is that of a complex of kind 10.
  unsigned char bytes[32];
  int kind = e->ts.kind;
  switch (e->ts.type) {
    case BT_INTEGER:
      if (zor_validate_kind(BT_INTEGER, kind) < 0) return false;
      zor_pack_int(big_copy(e->value.integer), kind, bytes);
      append(out, bytes, kind);
      return true;
    case BT_LOGICAL:
      if (zor_validate_kind(BT_LOGICAL, kind) < 0) return false;
      zor_pack_logical(e->value.logical, kind, bytes);
      append(out, bytes, kind);
      return true;
    case BT_REAL:
    case BT_COMPLEX: {
      if (zor_validate_kind(e->ts.type, kind) < 0) return false;
      bool complex = e->ts.type == BT_COMPLEX;
      bignum parts[2] = {complex ? e->value.complex.r : e->value.real, complex ? e->value.complex.i : nullptr};
      for (bignum part : parts) {
        if (part == nullptr) continue;
        if (part->ff == nullptr || part->ff->totalsize / 8 != kind) return false;
        zor_pack_real(big_copy(part), bytes);
        append(out, bytes, kind);
      }
      return true;
    }
    case BT_CHARACTER: {
      int length = e->value.character.length;
      if (length < 0 || length > max_image_bytes) return false;
      append(out, reinterpret_cast<const unsigned char *>(e->value.character.string), length);
      return true;
    }
    default:
      zor_internal_error("transfer_pack(): Bad type");
  }
}

// The image of the whole source; false when some element cannot be laid
// out here.  A constructor with implied DOs is expanded in a copy.
static bool pack_source(zor_expr *source, image &out) {
  if (source->type != EXPR_ARRAY || zor_expanded_ac(source)) return pack(source, out, 0);
  zor_expr *copy = zor_copy_expr(source);
  bool ok = zor_expand_constructor(copy) == SUCCESS && pack(copy, out, 0);
  zor_free_expr(copy);
  return ok;
}

// ---------------------------------------------------------------------------
// Unpacking the result
// ---------------------------------------------------------------------------

static zor_expr *unpack(const zor_typespec *ts, const unsigned char *p, const zor_locus *where,
                        int depth);

// An array component rebuilt from the elements of its slot, with its
// declared shape; none unless that shape is explicit and constant and its
// elements fit the slot.
static zor_expr *unpack_array_component(zor_component *c, const unsigned char *p,
                                        const zor_locus *where, int depth) {
  zor_array_spec *as = c->as;
  if (as->type != AS_EXPLICIT) return nullptr;
  std::int64_t element = type_size(&c->ts);
  std::int64_t n = spec_elements(as, descriptor_slot(as->rank));
  if (element < 0 || n < 0 || n * element > descriptor_slot(as->rank)) return nullptr;
  bignum extents[ZOR_MAX_DIMENSIONS] = {};
  for (int d = 0; d < as->rank; d++) {
    extents[d] = zor_spec_dimen_size(as, d);
    if (extents[d] == nullptr) {
      for (int k = 0; k < d; k++) big_free(extents[k]);
      return nullptr;
    }
  }
  zor_expr *array = zor_start_constructor(&c->ts, where);
  zor_constructor **tail = &array->value.constructor.c;
  for (std::int64_t i = 0; i < n; i++) {
    zor_expr *e = unpack(&c->ts, p + i * element, where, depth);
    if (e == nullptr) {
      zor_free_expr(array);
      for (int d = 0; d < as->rank; d++) big_free(extents[d]);
      return nullptr;
    }
    auto *node = static_cast<zor_constructor *>(zor_getmem(sizeof(zor_constructor)));
    node->expr = e;
    node->where = *where;
    *tail = node;
    tail = &node->next;
  }
  array->rank = as->rank;
  array->shape = zor_get_shape(as->rank);
  for (int d = 0; d < as->rank; d++) array->shape[d] = keep(extents[d]);
  return array;
}

// A structure rebuilt component by component.  A type with pointer or
// allocatable components has no constant value to rebuild: none.
static zor_expr *unpack_structure(const zor_typespec *ts, const unsigned char *p,
                                  const zor_locus *where, int depth) {
  if (ts->derived == nullptr || depth > max_type_depth) return nullptr;
  zor_expr *r = zor_get_expr();
  r->type = EXPR_STRUCTURE;
  r->ts = *ts;
  r->where = *where;
  zor_constructor **tail = &r->value.constructor.c;
  std::int64_t offset = 0;
  for (zor_component *c = ts->derived->components; c != nullptr; c = c->next) {
    zor_expr *e = nullptr;
    if (!c->pointer && !c->allocatable)
      e = c->as != nullptr ? unpack_array_component(c, p + offset, where, depth + 1)
                           : unpack(&c->ts, p + offset, where, depth + 1);
    if (e == nullptr) {
      zor_free_expr(r);
      return nullptr;
    }
    auto *node = static_cast<zor_constructor *>(zor_getmem(sizeof(zor_constructor)));
    node->expr = e;
    node->where = *where;
    *tail = node;
    tail = &node->next;
    offset += component_slot(c);
  }
  return r;
}

// One value of type `ts` read from the image at `p`, which holds at least
// the type's storage size; none when it cannot be built here.
static zor_expr *unpack(const zor_typespec *ts, const unsigned char *p, const zor_locus *where,
                        int depth) {
  zor_expr *r;
  switch (ts->type) {
    case BT_INTEGER:
      r = zor_constant_result(BT_INTEGER, ts->kind, where);
      r->value.integer = keep(zor_unpack_int(p, ts->kind));
      return r;
    case BT_LOGICAL:
      r = zor_constant_result(BT_LOGICAL, ts->kind, where);
      r->value.logical = zor_unpack_logical(p, ts->kind);
      return r;
    case BT_REAL:
      r = zor_constant_result(BT_REAL, ts->kind, where);
      r->value.real = keep(zor_unpack_real(p, zor_get_ff(ts->kind)));
      return r;
    case BT_COMPLEX:
      r = zor_constant_result(BT_COMPLEX, ts->kind, where);
      r->value.complex.r = keep(zor_unpack_real(p, zor_get_ff(ts->kind)));
      r->value.complex.i = keep(zor_unpack_real(p + ts->kind, zor_get_ff(ts->kind)));
      return r;
    case BT_CHARACTER: {
      int length;
      if (!constant_length(ts, &length)) return nullptr;
      r = zor_constant_result(BT_CHARACTER, ts->kind, where);
      r->ts.cl = ts->cl;
      char *s = static_cast<char *>(zor_getmem(static_cast<std::size_t>(length) + 1));
      std::memcpy(s, p, length);
      r->value.character.length = length;
      r->value.character.string = s;
      return r;
    }
    case BT_DERIVED: return unpack_structure(ts, p, where, depth);
    default: zor_internal_error("transfer_unpack(): Bad type");
  }
}

// ---------------------------------------------------------------------------
// TRANSFER(source, mold, [size])
// ---------------------------------------------------------------------------

zor_expr *zor_simplify_transfer(zor_expr *source, zor_expr *mold, zor_expr *size) {
  if (source == nullptr || mold == nullptr || !zor_is_constant_expr(source)) return nullptr;
  if (size != nullptr && (size->type != EXPR_CONSTANT || size->ts.type != BT_INTEGER)) return nullptr;
  if (source->ts.type == BT_DERIVED &&
      (source->ts.derived == nullptr || zor_pointer_array_component(source->ts.derived)))
    return nullptr;
  if (mold->rank < 0) return nullptr;

  std::int64_t element = type_size(&mold->ts);
  if (element < 0) return nullptr;
  int requested = 0;
  if (size != nullptr && (zor_extract_int(size, &requested) != nullptr || requested < 0))
    return nullptr;

  image bytes;
  if (!pack_source(source, bytes)) return nullptr;
  std::int64_t source_bytes = static_cast<std::int64_t>(bytes.size());
  if (source_bytes > max_image_bytes) return nullptr;

  bool scalar = size == nullptr && mold->rank == 0;
  std::int64_t n;
  if (scalar)
    n = 1;
  else if (size != nullptr)
    n = requested;
  else if (element > 0)
    n = source_bytes / element;
  else
    return nullptr;  // no count follows from elements without storage
  if (n > max_result_elements || n * element > max_image_bytes) return nullptr;

  // Elements past the data are all read from just after the last complete
  // one, the remaining source bytes padded with zeros.
  std::int64_t complete = element > 0 ? std::min(n, source_bytes / element) : n;
  std::int64_t needed = std::max(source_bytes, complete * element + (n > complete ? element : 0));
  bytes.resize(std::max<std::int64_t>(needed, element), 0);

  const zor_locus *where = &source->where;
  if (scalar) return unpack(&mold->ts, bytes.data(), where, 0);

  zor_expr *result = zor_start_constructor(&mold->ts, where);
  zor_constructor **tail = &result->value.constructor.c;
  for (std::int64_t i = 0; i < n; i++) {
    zor_expr *e = unpack(&mold->ts, bytes.data() + std::min(i, complete) * element, where, 0);
    if (e == nullptr) {
      zor_free_expr(result);
      return nullptr;
    }
    auto *node = static_cast<zor_constructor *>(zor_getmem(sizeof(zor_constructor)));
    node->expr = e;
    node->where = *where;
    *tail = node;
    tail = &node->next;
  }
  result->shape = zor_get_shape(1);
  result->shape[0] = keep(int64_to_bi(n));
  if (size != nullptr && complete < n)
    zor_warning(148, "Not enough data to produce the requested array size in TRANSFER function at %L",
                where);
  return result;
}
