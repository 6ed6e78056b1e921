// Folding of the array inquiry and construction functions: LBOUND, UBOUND,
// SIZE and SHAPE read the declared bounds or the known shape of
// their argument; RESHAPE and TRANSPOSE rearrange the elements of constant
// arrays into new constructors; NULL gives a null pointer value of its
// MOLD's type and rank.
//
// Bounds follow the reference chain of a variable to the last whole-array
// or section reference and the declared bounds it applies to.  Constructors
// are flattened (a copy when they still hold implied DOs or nested arrays)
// before their elements are placed; every result constructor is linked
// through a tail pointer and carries its extents in the shape pool.

#include "intrinsics/intrinsics.h"

#include <cstdint>
#include <vector>

#include "arith/arith.h"

// ---------------------------------------------------------------------------
// Shared helpers
// ---------------------------------------------------------------------------

static bignum keep(bignum x) { return big_permanent(big_clone(x)); }

static int result_kind() { return zor_default_integer_kind(1); }

static bool integer_constant(const zor_expr *e) {
  return e != nullptr && e->type == EXPR_CONSTANT && e->ts.type == BT_INTEGER;
}

// A default integer constant of that value, checked against its kind.
static zor_expr *bound_result(bignum value, const zor_locus *where, const char *name) {
  zor_expr *r = zor_constant_result(BT_INTEGER, result_kind(), where);
  r->value.integer = keep(value);
  return range_check(r, name);
}

// A new rank-1 or higher constructor of type `ts` at `where` whose
// extents are `extents`; elements are added through `append`.
struct built_array {
  zor_expr *array;
  zor_element_list list{};  // packed while the elements pack

  built_array(const zor_typespec *ts, const zor_locus *where, const std::vector<std::int64_t> &extents) {
    array = zor_start_constructor(ts, where);
    array->rank = static_cast<int>(extents.size());
    array->shape = zor_get_shape(array->rank);
    for (size_t i = 0; i < extents.size(); i++) array->shape[i] = keep(int64_to_bi(extents[i]));
  }
  built_array(const built_array &) = delete;
  built_array &operator=(const built_array &) = delete;
  // Elements not taken into the array are freed here; the array is freed
  // by whoever gives it up.
  ~built_array() { zor_free_elements(&list); }

  void append(zor_expr *element) {
    zor_locus where = element->where;
    zor_add_element(&list, element, &where);
  }

  // The finished array.
  zor_expr *take() {
    zor_take_elements(&list, array);
    return array;
  }
};

// The scalar elements of a constant array constructor (or of a scalar
// constant, its one element) in array element order.  A constructor that
// is not flat yet is expanded in a copy, which this record owns.
struct flat_elements {
  zor_expr *copy = nullptr;
  // A packed array is read on demand: its elements are made when first
  // asked for, and owned here.
  zor_expr *packed = nullptr;
  mutable std::vector<zor_expr *> elements;

  flat_elements() = default;
  flat_elements(const flat_elements &) = delete;
  flat_elements &operator=(const flat_elements &) = delete;
  ~flat_elements() {
    if (packed != nullptr)
      for (zor_expr *x : elements) zor_free_expr(x);
    zor_free_expr(copy);
  }

  // False when the elements cannot be told now (not constant, or too many
  // to expand).
  bool read(zor_expr *e) {
    if (e == nullptr) return false;
    if (e->type == EXPR_CONSTANT) {
      // A scalar given an array's rank is each of the elements its shape
      // counts.
      std::int64_t n = 1;
      for (int d = 0; d < e->rank; d++) {
        if (e->shape == nullptr || e->shape[d] == nullptr ||
            bi_compare(big_copy(e->shape[d]), int64_to_bi(ZOR_MAX_EXPANSION)) > 0)
          return false;
        n *= bi_to_int64(big_copy(e->shape[d]));
        if (n > ZOR_MAX_EXPANSION) return false;
      }
      elements.assign(static_cast<size_t>(n), e);
      return true;
    }
    if (e->type != EXPR_ARRAY || !zor_is_constant_expr(e)) return false;
    zor_expr *array = e;
    if (!zor_expanded_ac(e) || !flat(e)) {
      copy = zor_copy_expr(e);
      if (zor_expand_constructor(copy) == FAILURE || !zor_expanded_ac(copy) || !flat(copy))
        return false;
      array = copy;
    }
    if (zor_is_packed(array)) {
      packed = array;
      elements.assign(static_cast<size_t>(zor_packed_count(array)), nullptr);
      return true;
    }
    for (zor_constructor *c = array->value.constructor.c; c != nullptr; c = c->next)
      elements.push_back(c->expr);
    return true;
  }

  static bool flat(zor_expr *e) {
    for (zor_constructor *c = e->value.constructor.c; c != nullptr; c = c->next)
      if (c->iterator != nullptr || c->expr == nullptr || c->expr->type == EXPR_ARRAY ||
          c->expr->rank > 0)
        return false;
    return true;
  }

  size_t size() const { return elements.size(); }
  zor_expr *operator[](size_t i) const {
    if (packed != nullptr && elements[i] == nullptr)
      elements[i] = zor_packed_element(packed, static_cast<long>(i));
    return elements[i];
  }
  // A copy of element i, owned by the caller.
  zor_expr *copy_of(size_t i) const {
    if (packed != nullptr && elements[i] == nullptr)
      return zor_packed_element(packed, static_cast<long>(i));
    return zor_copy_expr((*this)[i]);
  }
};

// Whether `e` is known to be a scalar: of rank 0, or an unresolved
// reference to a variable or named constant without declared bounds
// or reference.
static bool known_scalar(const zor_expr *e) {
  if (e->rank == 0) return true;
  if (e->rank > 0 || (e->type != EXPR_VARIABLE && e->type != EXPR_UNKNOWN)) return false;
  const zor_symbol *sym = e->symbol;
  if (sym == nullptr || e->ref != nullptr || sym->as != nullptr || sym->attr.dimension) return false;
  if (sym->attr.function || sym->attr.subroutine || sym->attr.external || sym->attr.intrinsic)
    return false;
  return sym->attr.flavor == FL_VARIABLE || sym->attr.flavor == FL_PARAMETER;
}

// ---------------------------------------------------------------------------
// LBOUND and UBOUND
// ---------------------------------------------------------------------------

// The last whole-array or section reference of variable `e` and the
// bounds it applies to (none when not known); false when the chain
// has none.
static bool last_array_ref(zor_expr *e, zor_array_ref **ar, zor_array_spec **as) {
  zor_array_spec *spec = e->symbol != nullptr ? e->symbol->as : nullptr;
  *ar = nullptr;
  *as = nullptr;
  for (zor_ref *r = e->ref; r != nullptr; r = r->next) {
    if (r->type == REF_COMPONENT) {
      spec = r->u.c.component != nullptr ? r->u.c.component->as : nullptr;
    } else if (r->type == REF_ARRAY) {
      if (r->u.ar.type == AR_FULL || r->u.ar.type == AR_SECTION) {
        *ar = &r->u.ar;
        *as = spec;
      }
      spec = nullptr;
    }
  }
  return *ar != nullptr;
}

// Whether a reference of that kind has an element subscript in dimension i
// (an unresolved subscript counts as neither).
static bool element_subscript(const zor_array_ref *ar, int i) {
  return ar->type == AR_SECTION && ar->dimen_type[i] == DIMEN_ELEMENT;
}

// The number of dimensions the reference selects: the declared rank
// for a whole array, the non-element subscripts of a section; -1 when
// a subscript's kind is not known yet.
static int selected_rank(const zor_array_ref *ar, const zor_array_spec *as) {
  if (ar->type == AR_FULL) return as != nullptr ? as->rank : -1;
  int n = 0;
  for (int i = 0; i < ar->dimen; i++) {
    if (ar->dimen_type[i] == DIMEN_UNKNOWN) return -1;
    if (!element_subscript(ar, i)) n++;
  }
  return n;
}

// One bound (d from 0) of variable `array`: a new constant, none when it
// cannot be folded, or &zor_bad_expr after an error.  `dim` is the DIM
// argument that named the dimension (none: every dimension is wanted).
static zor_expr *simplify_bound0(zor_expr *array, int d, zor_expr *dim, bool upper) {
  const char *name = upper ? "UBOUND" : "LBOUND";
  const zor_locus *dim_at = dim != nullptr ? &dim->where : &array->where;
  zor_array_ref *ar;
  zor_array_spec *as;
  if (!last_array_ref(array, &ar, &as)) {
    zor_error("Cannot determine bound of scalar expression at %L", &array->where);
    return &zor_bad_expr;
  }
  if (as == nullptr) return nullptr;

  if (ar->type == AR_FULL) {
    if (as->type == AS_ASSUMED_SHAPE || as->type == AS_DEFERRED || as->type == AS_UNKNOWN)
      return nullptr;
    if (d < 0 || d >= as->rank) {
      zor_error("Bad DIM argument of %s at %L", name, dim_at);
      return &zor_bad_expr;
    }
    if (upper && as->type == AS_ASSUMED_SIZE && d == as->rank - 1) {
      zor_error("Can't determine UBOUND for the final dimension of assumed-size array at %L",
                &array->where);
      return &zor_bad_expr;
    }
    zor_expr *lower = as->lower[d], *upper_bound = as->upper[d];
    // A dimension of zero extent has the bounds 1 and 0.
    if (as->type == AS_EXPLICIT && integer_constant(lower) && integer_constant(upper_bound) &&
        bi_compare(big_copy(lower->value.integer), big_copy(upper_bound->value.integer)) > 0)
      return bound_result(upper ? big_copy(bi_0) : big_copy(bi_1), &array->where, name);
    zor_expr *bound = upper ? upper_bound : lower;
    if (!integer_constant(bound)) return nullptr;
    return bound_result(big_copy(bound->value.integer), &array->where, name);
  }

  // A section: DIM counts its non-element subscripts.
  int rank = selected_rank(ar, as);
  if (rank < 0) return nullptr;
  if (d < 0 || d >= rank) {
    zor_error("Bad DIM argument of %s at %L", name, dim_at);
    return &zor_bad_expr;
  }
  if (!upper) return bound_result(big_copy(bi_1), &array->where, name);
  if (as->type == AS_ASSUMED_SHAPE || as->type == AS_DEFERRED || as->type == AS_UNKNOWN)
    return nullptr;
  int i = 0;
  for (int k = -1; i < ar->dimen; i++)
    if (!element_subscript(ar, i) && ++k == d) break;
  if (ar->dimen_type[i] == DIMEN_VECTOR) {
    bignum n = zor_array_size(ar->start[i]);
    return n != nullptr ? bound_result(n, &array->where, name) : nullptr;
  }
  if (ar->dimen_type[i] != DIMEN_RANGE || i >= as->rank) return nullptr;
  zor_expr *start = ar->start[i] != nullptr ? ar->start[i] : as->lower[i];
  zor_expr *end = ar->end[i] != nullptr ? ar->end[i] : as->upper[i];
  zor_expr *stride = ar->stride[i];
  if (!integer_constant(start) || !integer_constant(end) ||
      (stride != nullptr && !integer_constant(stride)))
    return nullptr;
  bignum step = stride != nullptr ? big_copy(stride->value.integer) : big_copy(bi_1);
  if (bi_is_zero(big_copy(step))) {
    big_free(step);
    return nullptr;
  }
  bignum n = bi_divide(bi_add(bi_subtract(big_copy(end->value.integer),
                                          big_copy(start->value.integer)),
                              big_copy(step)),
                       big_copy(step));
  big_free(step);
  if (bi_is_negative(big_copy(n))) {
    big_free(n);
    n = big_copy(bi_0);
  }
  return bound_result(n, &array->where, name);
}

// The bounds of an array value that is no variable (a constant array, an
// expression folded to one): 1 and the extent along each dimension.
static zor_expr *constant_array_bound(zor_expr *array, zor_expr *dim, bool upper) {
  const char *name = upper ? "UBOUND" : "LBOUND";
  int rank = array->rank;
  if (rank < 1 || rank > ZOR_MAX_DIMENSIONS) return nullptr;
  // A constructor that was never given a shape (an empty one, say) still
  // knows its extent by counting its elements.
  bignum extents[ZOR_MAX_DIMENSIONS] = {};
  for (int d = 0; d < rank; d++) {
    extents[d] = zor_array_dimen_size(array, d);
    if (extents[d] == nullptr) {
      for (int k = 0; k < d; k++) big_free(extents[k]);
      return nullptr;
    }
  }
  struct release {
    bignum *e;
    int n;
    ~release() {
      for (int k = 0; k < n; k++) big_free(e[k]);
    }
  } keep{extents, rank};
  auto bound = [&](int d) {
    return bound_result(upper ? big_copy(extents[d]) : big_copy(bi_1), &array->where, name);
  };
  if (dim != nullptr) {
    if (!integer_constant(dim)) return nullptr;
    int d;
    if (zor_extract_int(dim, &d) != nullptr || d < 1 || d > rank) {
      zor_error("Bad DIM argument of %s at %L", name, &dim->where);
      return &zor_bad_expr;
    }
    return bound(d - 1);
  }
  zor_typespec ts{};
  ts.type = BT_INTEGER;
  ts.kind = result_kind();
  built_array result(&ts, &array->where, {rank});
  for (int d = 0; d < rank; d++) {
    zor_expr *b = bound(d);
    if (b == &zor_bad_expr) {
      zor_free_expr(result.array);
      return b;
    }
    result.append(b);
  }
  return result.take();
}

static zor_expr *simplify_bound(zor_expr *array, zor_expr *dim, bool upper) {
  const char *name = upper ? "UBOUND" : "LBOUND";
  if (array == nullptr) return nullptr;
  if (known_scalar(array)) {
    zor_error("Argument of %s at %L must be an array", name, &array->where);
    return &zor_bad_expr;
  }
  if (array->type == EXPR_ARRAY) return constant_array_bound(array, dim, upper);
  if (array->type != EXPR_VARIABLE) return nullptr;

  if (dim != nullptr) {
    if (!integer_constant(dim)) return nullptr;
    int d;
    if (zor_extract_int(dim, &d) != nullptr) d = 0;  // far outside every rank
    return simplify_bound0(array, d - 1, dim, upper);
  }

  zor_array_ref *ar;
  zor_array_spec *as;
  if (!last_array_ref(array, &ar, &as)) return simplify_bound0(array, 0, nullptr, upper);
  int rank = selected_rank(ar, as);
  if (rank < 0) return nullptr;
  zor_typespec ts{};
  ts.type = BT_INTEGER;
  ts.kind = result_kind();
  built_array result(&ts, &array->where, {rank});
  for (int d = 0; d < rank; d++) {
    zor_expr *b = simplify_bound0(array, d, nullptr, upper);
    if (b == nullptr || b == &zor_bad_expr) {
      zor_free_expr(result.array);
      return b;
    }
    result.append(b);
  }
  return result.take();
}

zor_expr *zor_simplify_lbound(zor_expr *array, zor_expr *dim) {
  return simplify_bound(array, dim, false);
}

zor_expr *zor_simplify_ubound(zor_expr *array, zor_expr *dim) {
  return simplify_bound(array, dim, true);
}

// ---------------------------------------------------------------------------
// SIZE and SHAPE
// ---------------------------------------------------------------------------

zor_expr *zor_simplify_size(zor_expr *array, zor_expr *dim) {
  if (array == nullptr) return nullptr;
  if (known_scalar(array)) {
    zor_error("Argument of SIZE intrinsic at %L must be an array", &array->where);
    return &zor_bad_expr;
  }
  if (array->rank < 0) return nullptr;
  bignum n;
  if (dim == nullptr) {
    n = zor_array_size(array);
  } else {
    if (!integer_constant(dim)) return nullptr;
    int d;
    if (zor_extract_int(dim, &d) != nullptr || d < 1 || d > array->rank) {
      zor_error("DIM parameter at %L is out of range", &dim->where);
      return &zor_bad_expr;
    }
    n = zor_array_dimen_size(array, d - 1);
  }
  if (n == nullptr) return nullptr;
  return bound_result(n, &array->where, "SIZE");
}

// The extents of `e` when they are all known.
static bool known_extents(zor_expr *e, bignum *extents, int *rank) {
  *rank = 0;
  if (e->type == EXPR_VARIABLE) {
    zor_array_ref *ar;
    zor_array_spec *as;
    if (!last_array_ref(e, &ar, &as)) return false;
    return zor_array_ref_shape(ar, as, extents, rank) == SUCCESS;
  }
  if (e->type != EXPR_ARRAY || e->rank < 1 || e->rank > ZOR_MAX_DIMENSIONS) return false;
  for (int d = 0; d < e->rank; d++) {
    extents[d] = zor_array_dimen_size(e, d);
    if (extents[d] == nullptr) {
      for (int k = 0; k < d; k++) big_free(extents[k]);
      return false;
    }
  }
  *rank = e->rank;
  return true;
}

zor_expr *zor_simplify_shape(zor_expr *source) {
  if (source == nullptr) return nullptr;
  zor_typespec ts{};
  ts.type = BT_INTEGER;
  ts.kind = result_kind();
  if (source->rank == 0) {
    built_array empty(&ts, &source->where, {0});
    return empty.array;
  }
  bignum extents[ZOR_MAX_DIMENSIONS] = {};
  int rank;
  if (!known_extents(source, extents, &rank)) return nullptr;
  built_array result(&ts, &source->where, {rank});
  for (int d = 0; d < rank; d++) {
    zor_expr *n = bound_result(extents[d], &source->where, "SHAPE");
    if (n == &zor_bad_expr) {
      for (int k = d + 1; k < rank; k++) big_free(extents[k]);
      zor_free_expr(result.array);
      return n;
    }
    result.append(n);
  }
  return result.take();
}

// ---------------------------------------------------------------------------
// RESHAPE
// ---------------------------------------------------------------------------

// The constant array arguments of RESHAPE must be constructors (or, for
// SOURCE, a constant).
static bool constant_array(zor_expr *e) {
  return e != nullptr && e->type == EXPR_ARRAY && zor_is_constant_expr(e);
}

static bool same_type(const zor_expr *a, const zor_expr *b) {
  return a->ts.type == b->ts.type && a->ts.kind == b->ts.kind;
}

zor_expr *zor_simplify_reshape(zor_expr *source, zor_expr *shape, zor_expr *pad, zor_expr *order) {
  if (source == nullptr || shape == nullptr) return nullptr;
  if (source->type != EXPR_CONSTANT && !constant_array(source)) return nullptr;
  if (!constant_array(shape) || (pad != nullptr && !constant_array(pad)) ||
      (order != nullptr && !constant_array(order)))
    return nullptr;

  flat_elements src, extents_in, pad_in, order_in;
  if (!src.read(source) || !extents_in.read(shape)) return nullptr;
  if (pad != nullptr && !pad_in.read(pad)) return nullptr;
  if (order != nullptr && !order_in.read(order)) return nullptr;
  for (size_t i = 0; i < extents_in.size(); i++)
    if (!integer_constant(extents_in[i])) return nullptr;
  for (size_t i = 0; i < order_in.size(); i++)
    if (!integer_constant(order_in[i])) return nullptr;
  if (src.size() > 0)
    for (size_t i = 0; i < pad_in.size(); i++)
      if (!same_type(pad_in[i], src[0])) return nullptr;

  // The extents of the result.
  std::vector<std::int64_t> s;
  bignum total = big_copy(bi_1);
  for (size_t i = 0; i < extents_in.size(); i++) {
    zor_expr *x = extents_in[i];
    if (s.size() == ZOR_MAX_DIMENSIONS) {
      zor_error("Too many dimensions in shape specification for RESHAPE at %L", &shape->where);
      big_free(total);
      return &zor_bad_expr;
    }
    if (bi_is_negative(big_copy(x->value.integer))) {
      zor_error("Shape specification at %L cannot be negative", &x->where);
      big_free(total);
      return &zor_bad_expr;
    }
    if (bi_bits(big_copy(x->value.integer)) > 62) {
      zor_error("Reshaped array too large at %L", &source->where);
      big_free(total);
      return &zor_bad_expr;
    }
    total = bi_multiply(total, big_copy(x->value.integer));
    s.push_back(bi_to_int64(big_copy(x->value.integer)));
  }
  if (s.empty()) {
    zor_error("Shape specification at %L cannot be the null array", &shape->where);
    big_free(total);
    return &zor_bad_expr;
  }
  int rank = static_cast<int>(s.size());

  // The order in which the result's dimensions run through SOURCE.
  std::vector<int> o(rank);
  if (order == nullptr) {
    for (int i = 0; i < rank; i++) o[i] = i;
  } else {
    std::vector<bool> seen(rank, false);
    for (int i = 0; i < rank; i++) {
      if (static_cast<size_t>(i) >= order_in.size()) {
        zor_error("ORDER parameter of RESHAPE at %L is not the same size as SHAPE parameter",
                  &order->where);
        big_free(total);
        return &zor_bad_expr;
      }
      int v;
      if (zor_extract_int(order_in[i], &v) != nullptr) {
        zor_error("Error in ORDER parameter of RESHAPE at %L", &order_in[i]->where);
        big_free(total);
        return &zor_bad_expr;
      }
      if (v < 1 || v > rank) {
        zor_error("ORDER parameter of RESHAPE at %L is out of range", &order_in[i]->where);
        big_free(total);
        return &zor_bad_expr;
      }
      if (seen[v - 1]) {
        zor_error("Invalid permutation in ORDER parameter at %L", &order_in[i]->where);
        big_free(total);
        return &zor_bad_expr;
      }
      seen[v - 1] = true;
      o[i] = v - 1;
    }
    if (order_in.size() > static_cast<size_t>(rank)) {
      zor_error("ORDER parameter of RESHAPE at %L is not the same size as SHAPE parameter",
                &order->where);
      big_free(total);
      return &zor_bad_expr;
    }
  }

  // Positions into SOURCE stay below 2^31-1; a result beyond what one
  // constructor may hold is only built where a constant is required, and
  // there it is refused as well.
  bool beyond_positions = bi_compare(big_copy(total), big_copy(bi_maxint)) >= 0;
  bool beyond_expansion = bi_compare(big_copy(total), int64_to_bi(ZOR_MAX_EXPANSION)) > 0;
  std::int64_t count = beyond_expansion ? 0 : bi_to_int64(big_copy(total));
  big_free(total);
  if (beyond_positions || beyond_expansion) {
    if (!beyond_positions && zor_simplify_mode != SIMP_INIT) return nullptr;
    zor_error("Reshaped array too large at %L", &source->where);
    return &zor_bad_expr;
  }

  if (static_cast<std::int64_t>(src.size()) < count && pad_in.size() == 0) {
    zor_error("PAD parameter required for short SOURCE parameter at %L", &source->where);
    return &zor_bad_expr;
  }
  // The result has the type of its first element.
  zor_typespec ts = source->ts;
  if (count > 0) ts = src.size() > 0 ? src[0]->ts : pad_in[0]->ts;

  built_array result(&ts, &source->where, s);
  std::vector<std::int64_t> x(rank, 0);  // the result subscript, from 0
  for (std::int64_t k = 0; k < count; k++) {
    std::int64_t position = 0;
    for (int i = rank - 1; i >= 0; i--) position = x[o[i]] + s[o[i]] * position;
    zor_expr *element = position < static_cast<std::int64_t>(src.size())
                            ? src.copy_of(position)
                            : pad_in.copy_of((position - src.size()) % pad_in.size());
    result.append(element);
    for (int i = 0; i < rank && ++x[i] == s[i]; i++) x[i] = 0;
  }
  return result.take();
}

// ---------------------------------------------------------------------------
// TRANSPOSE and NULL
// ---------------------------------------------------------------------------

zor_expr *zor_simplify_transpose(zor_expr *matrix) {
  if (matrix == nullptr) return nullptr;
  if (matrix->type == EXPR_CONSTANT && matrix->rank == 0) return zor_copy_expr(matrix);
  if (!constant_array(matrix) || matrix->rank != 2 || matrix->shape == nullptr ||
      matrix->shape[0] == nullptr || matrix->shape[1] == nullptr)
    return nullptr;
  std::int64_t n = bi_to_int64(big_copy(matrix->shape[0]));
  std::int64_t m = bi_to_int64(big_copy(matrix->shape[1]));
  std::int64_t nm;
  flat_elements in;
  if (__builtin_mul_overflow(n, m, &nm) || !in.read(matrix) ||
      static_cast<std::int64_t>(in.size()) != nm)
    return nullptr;
  built_array result(&matrix->ts, &matrix->where, {m, n});
  // Element (i, j) of the result is element (j, i) of the matrix.
  for (std::int64_t j = 0; j < n; j++)
    for (std::int64_t i = 0; i < m; i++) result.append(in.copy_of(j + i * n));
  return result.take();
}

zor_expr *zor_simplify_null(zor_expr *mold) {
  zor_expr *r = zor_null_expr(mold != nullptr ? &mold->where : nullptr);
  if (mold != nullptr) {
    r->ts = mold->ts;
    r->rank = mold->rank;
  }
  return r;
}
