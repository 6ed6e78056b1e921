// Argument checks of intrinsic references.
//
// The table entry of an intrinsic names one of the zor_check_* routines
// below; the matcher calls it with the actual arguments already sorted
// into formal order (an absent optional argument as none), except for the
// MIN/MAX family and MINLOC/MAXLOC, which take the whole argument list.
// Each check is a sequence of small basic checks on one argument at a
// time, stopping at the first failure.  The basic checks report through
// two message templates that name the argument's keyword (its position in
// zor_current_intrinsic_arg) and the intrinsic (zor_current_intrinsic).
// A few checks convert an argument to the kind the run-time routine wants
// or move an argument to another position; they do so only on success.

#include <string>

#include "arith/arith.h"
#include "intrinsics/intrinsics.h"

// ---------------------------------------------------------------------------
// Message templates
// ---------------------------------------------------------------------------

static const char *keyword(int n) {
  // The table holds five keywords, so a position outside 0 to 4 is never read from it. Such a
  // position, or an empty slot, gives "?", and a message can still be printed.
  const char *k = n >= 0 && n < 5 ? zor_current_intrinsic_arg[n] : nullptr;
  return k != nullptr ? k : "?";
}

// The result goes to a %s in the messages and also starts or joins std::string values, where a
// null pointer would be undefined behaviour. The "?" keeps both uses valid when no intrinsic is
// current.
static const char *intrinsic_name() {
  return zor_current_intrinsic != nullptr ? zor_current_intrinsic : "?";
}

// Returns FAILURE without exception, so a check can report and leave in one return statement.
// `phrase` finishes the sentence after "must be": position 1 and "a scalar" give "'<second
// keyword>' argument of '<name>' intrinsic at <place> must be a scalar". The place is that of the
// argument itself, so `e` must not be null.
static zor_try must_be(zor_expr *e, int n, const char *phrase) {
  zor_error("'%s' argument of '%s' intrinsic at %L must be %s", keyword(n), intrinsic_name(),
            &e->where, phrase);
  return FAILURE;
}

// The counterpart of must_be for a property that an argument may not have; `phrase` follows
// "cannot be". The FAILURE it returns is again meant to be passed straight on by the caller.
static zor_try cannot_be(zor_expr *e, int n, const char *phrase) {
  zor_error("'%s' argument of '%s' intrinsic at %L cannot be %s", keyword(n), intrinsic_name(),
            &e->where, phrase);
  return FAILURE;
}

// ---------------------------------------------------------------------------
// What an argument is
// ---------------------------------------------------------------------------

// The attributes of a variable designator that the checks ask about: those
// of the symbol, then of each component selected; an element, a section
// or a substring of a pointer is a target but no longer a pointer.
struct var_attr {
  bool pointer, target, allocatable;
};

// Starts from the attributes of the symbol and replays the selections from left to right, so the
// result describes the object finally designated. For a pointer P, the reference P%C ends with the
// pointer and allocatable attributes of C, and with target set, because what P points to is a
// target. The callers use it on variable expressions.
static var_attr variable_attr(const zor_expr *e) {
  // Value initialisation clears the three flags, so a designator without a symbol comes back as
  // neither pointer, target nor allocatable.
  var_attr a{};
  if (e->symbol == nullptr) return a;
  a.pointer = e->symbol->attr.pointer;
  a.target = e->symbol->attr.target;
  a.allocatable = e->symbol->attr.allocatable;
  for (const zor_ref *r = e->ref; r != nullptr; r = r->next) {
    switch (r->type) {
      case REF_COMPONENT:
        // This must come before the next assignments overwrite `pointer`: selecting a component of
        // a pointer goes through it to its target. Once set, `target` stays set for the rest of
        // the chain, while the other two flags follow the latest component.
        a.target = a.target || a.pointer;
        if (r->u.c.component != nullptr) {
          a.pointer = r->u.c.component->pointer;
          a.allocatable = r->u.c.component->allocatable;
        }
        break;
      case REF_ARRAY:
        // A reference to the full array still designates the same object, so its flags stay as
        // they are. An element or a section falls through and loses them: P(3) of a pointer array
        // P becomes a target that is neither a pointer nor allocatable.
        if (r->u.ar.type == AR_FULL) break;
        [[fallthrough]];
      default:
        a.target = a.target || a.pointer;
        a.pointer = false;
        a.allocatable = false;
        break;
    }
  }
  return a;
}

static bool is_variable(const zor_expr *e) { return e->type == EXPR_VARIABLE; }

// A whole-array reference, or no reference at all.
static bool whole_variable(const zor_expr *e) {
  // The second test needs the full-array reference to be the last one as well. A component
  // selected after it, an element or a section therefore makes the answer false.
  return e->ref == nullptr ||
         (e->ref->next == nullptr && e->ref->type == REF_ARRAY && e->ref->u.ar.type == AR_FULL);
}

// The last extent of an assumed-size dummy is not known in the procedure, so it matters only when
// the array is used as a whole. An element or a section of the same dummy gives false here and
// passes the checks built on this test.
static bool whole_assumed_size(const zor_expr *e) {
  return is_variable(e) && e->symbol != nullptr && e->symbol->as != nullptr &&
         e->symbol->as->type == AS_ASSUMED_SIZE && whole_variable(e);
}

// Looks at the symbol alone, whatever references follow it: a part of an OPTIONAL dummy counts as
// optional too.
static bool optional_dummy(const zor_expr *e) {
  return is_variable(e) && e->symbol != nullptr && e->symbol->attr.dummy &&
         e->symbol->attr.optional;
}

// The value of a constant character length, or -1.
static long constant_length(const zor_expr *e) {
  // The answer -1 stands for several cases: not CHARACTER, no length recorded, a length that is
  // not an INTEGER constant, or one above the largest int. Callers therefore have to read it as
  // "not known", not as an error.
  if (e->ts.type != BT_CHARACTER || e->ts.cl == nullptr) return -1;
  const zor_expr *len = e->ts.cl->length;
  if (len == nullptr || len->type != EXPR_CONSTANT || len->ts.type != BT_INTEGER) return -1;
  // A negative length counts as zero in Fortran, so a constant of -3 gives 0 and cannot be
  // mistaken for the -1 of an unknown length.
  if (bi_compare(big_copy(len->value.integer), int_to_bi(0)) < 0) return 0;
  // The range is tested before the conversion, so bi_to_int below receives a value between 0 and
  // bi_maxint. The big_copy calls leave the constant in the expression tree to its owner.
  if (bi_compare(big_copy(len->value.integer), big_copy(bi_maxint)) > 0) return -1;
  return bi_to_int(big_copy(len->value.integer));
}

// ---------------------------------------------------------------------------
// Basic checks
// ---------------------------------------------------------------------------

static zor_try numeric_check(zor_expr *e, int n) {
  if (zor_numeric_type(e->ts.type)) return SUCCESS;
  return must_be(e, n, "a numeric type");
}

// Compares the type and leaves the kind open, so INTEGER of one kind is as good as another here. A
// check that also cares about the kind adds kind_value_check or same_type_check.
static zor_try type_check(zor_expr *e, int n, bt type) {
  if (e->ts.type == type) return SUCCESS;
  return must_be(e, n, zor_basic_typename(type));
}

static zor_try int_or_real_check(zor_expr *e, int n) {
  if (e->ts.type == BT_INTEGER || e->ts.type == BT_REAL) return SUCCESS;
  return must_be(e, n, "INTEGER or REAL");
}

static zor_try scalar_check(zor_expr *e, int n) {
  if (e->rank == 0) return SUCCESS;
  return must_be(e, n, "a scalar");
}

// Accepts an array of whatever rank; a check that needs one particular rank uses rank_check, alone
// or after this one for a clearer message on a scalar.
static zor_try array_check(zor_expr *e, int n) {
  if (e->rank > 0) return SUCCESS;
  return must_be(e, n, "an array");
}

static zor_try rank_check(zor_expr *e, int n, int rank) {
  if (e->rank == rank) return SUCCESS;
  // The phrase is kept in a local string because must_be receives a plain character pointer, which
  // has to stay valid until the message has been issued.
  std::string phrase = "of rank " + std::to_string(rank);
  return must_be(e, n, phrase.c_str());
}

// The type is not looked at, so a REAL of the same kind number would pass. Each caller tests the
// type as well.
static zor_try kind_value_check(zor_expr *e, int n, int kind) {
  if (e->ts.kind == kind) return SUCCESS;
  std::string phrase = "of kind " + std::to_string(kind);
  return must_be(e, n, phrase.c_str());
}

// The argument at position `n` takes the blame and the one at `m` is merely named as the model, so
// the caller puts the argument it has already accepted second. Character lengths take no part in
// the comparison; MERGE compares them itself.
static zor_try same_type_check(zor_expr *e, int n, zor_expr *other, int m) {
  if (e->ts.type == other->ts.type && e->ts.kind == other->ts.kind) return SUCCESS;
  std::string phrase = std::string("the same type and kind as '") + keyword(m) + "'";
  return must_be(e, n, phrase.c_str());
}

// Double precision is recognised as REAL of the kind that zor_default_double_kind() returns at the
// time of the call, not by a fixed kind number.
static zor_try double_check(zor_expr *e, int n) {
  if (e->ts.type == BT_REAL && e->ts.kind == zor_default_double_kind()) return SUCCESS;
  return must_be(e, n, "double precision");
}

static zor_try logical_array_check(zor_expr *e, int n) {
  if (e->ts.type == BT_LOGICAL && e->rank > 0) return SUCCESS;
  return must_be(e, n, "a logical array");
}

// A MASK: logical, and scalar or of the rank of the array it masks.
static zor_try mask_array_check(zor_expr *e, int n, int rank) {
  // The type is tested first, so a mask of the wrong type gets that message even when its rank is
  // wrong too. A scalar mask passes with an array of any rank; with a rank 2 array, a mask of rank
  // 1 is refused. The extents are left to the conformance test in reduction_mask.
  if (e->ts.type != BT_LOGICAL) return must_be(e, n, "a logical array");
  if (e->rank != 0 && e->rank != rank) return must_be(e, n, "conformable with ARRAY parameter");
  return SUCCESS;
}

// Used where the operation needs the extent of every dimension, which a whole assumed-size array
// cannot supply. A scalar or an ordinary array passes untouched.
static zor_try assumed_size_check(zor_expr *e, int n) {
  if (!whole_assumed_size(e)) return SUCCESS;
  return cannot_be(e, n, "an assumed-size array");
}

static zor_try nonprocedure(zor_expr *e, int n) {
  if (e->ts.type != BT_PROCEDURE) return SUCCESS;
  return cannot_be(e, n, "a PROCEDURE");
}

// An OPTIONAL dummy may be absent at run time, which cannot be known while compiling. The
// arguments tested here decide the form of the result, so their presence has to be certain.
static zor_try nonoptional_check(zor_expr *e, int n) {
  if (!optional_dummy(e)) return SUCCESS;
  zor_error("'%s' argument of '%s' intrinsic at %L must not be OPTIONAL", keyword(n),
            intrinsic_name(), &e->where);
  return FAILURE;
}

static zor_try variable_check(zor_expr *e, int n) {
  // This comes before the general test so that an INTENT(IN) dummy gets a message of its own. The
  // intent is that of the symbol, so an element or a component of such a dummy is refused as well.
  if (is_variable(e) && e->symbol != nullptr && e->symbol->attr.intent == INTENT_IN) {
    zor_error("'%s' argument of '%s' intrinsic at %L cannot be INTENT(IN)", keyword(n),
              intrinsic_name(), &e->where);
    return FAILURE;
  }
  if (is_variable(e)) return SUCCESS;
  return must_be(e, n, "a variable");
}

// The tests run from the general to the particular, so the message names the first property that
// is missing. Being a variable comes first because variable_attr describes designators.
static zor_try allocatable_array_check(zor_expr *e, int n) {
  if (!is_variable(e)) return must_be(e, n, "a variable");
  if (array_check(e, n) == FAILURE) return FAILURE;
  if (!variable_attr(e).allocatable) return must_be(e, n, "ALLOCATABLE");
  return SUCCESS;
}

// An absent KIND, or a scalar INTEGER constant naming a kind of `type`.
static zor_try kind_check(zor_expr *k, int n, bt type) {
  if (k == nullptr) return SUCCESS;
  // Type and rank are settled before the value is extracted below, so the later message about an
  // invalid kind concerns a proper scalar integer constant.
  if (type_check(k, n, BT_INTEGER) == FAILURE || scalar_check(k, n) == FAILURE) return FAILURE;
  if (k->type != EXPR_CONSTANT) return must_be(k, n, "a constant");
  int kind;
  // zor_extract_int returns a null pointer on success, and the `||` then lets `kind` be read. If
  // it fails, the second operand is skipped and the uninitialised `kind` is not used.
  if (zor_extract_int(k, &kind) != nullptr || zor_validate_kind(type, kind) < 0) {
    zor_error("Invalid kind for %s at %L", zor_basic_typename(type), &k->where);
    return FAILURE;
  }
  return SUCCESS;
}

static zor_try check_internal_type(zor_expr *e, int n, internal_type itype) {
  // The table is indexed with the enumerator itself, so its entries have to stay in the order of
  // internal_type. A new enumerator before ITYPE_MAX needs a phrase at the same place, or its slot
  // holds a null pointer.
  static constexpr const char *phrases[ITYPE_MAX] = {
      nullptr,
      "intrinsic TYPE(C_PTR)",
      "intrinsic TYPE(C_FUNPTR)",
      "intrinsic TYPE(IEEE_CLASS)",
      "intrinsic TYPE(IEEE_FLAG)",
      "intrinsic TYPE(IEEE_STATUS)",
      "intrinsic TYPE(IEEE_ROUND)",
      "intrinsic TYPE(IEEE_FEATURES)",
  };
  // Guards the indexing below: ITYPE_NONE has no phrase and ITYPE_MAX lies past the end of the
  // table. Reaching this is an error of the calling code, not of the program being compiled, hence
  // the internal error.
  if (itype <= ITYPE_NONE || itype >= ITYPE_MAX)
    zor_internal_error("check_internal_type(): Unknown type!");
  // The type is recognised by the mark in its attributes and not by its name, so a renamed type
  // still matches and a user's type that merely has the same name does not.
  if (e->ts.type == BT_DERIVED && e->ts.derived != nullptr && e->ts.derived->attr.itype == itype)
    return SUCCESS;
  return must_be(e, n, phrases[itype]);
}

// A DIM argument: absent (allowed when optional), or a non-OPTIONAL
// INTEGER scalar; a constant DIM must lie within 1 .. rank + extra of an
// array variable, and of any other array whose rank is known (an
// expression such as X**2 is no less an array of that rank).
static zor_try dim_check(zor_expr *dim, int n, zor_expr *array, int extra, bool optional) {
  if (dim == nullptr) {
    if (optional) return SUCCESS;
    // There is no expression to take a place from when DIM is absent, so the message uses the
    // place of the intrinsic reference.
    zor_error("Missing DIM parameter in intrinsic '%s' at %L", intrinsic_name(),
              zor_current_intrinsic_where);
    return FAILURE;
  }
  if (nonoptional_check(dim, n) == FAILURE || type_check(dim, n, BT_INTEGER) == FAILURE ||
      scalar_check(dim, n) == FAILURE)
    return FAILURE;
  // For a variable, the rank counts as known when its symbol has an array specification. An array
  // component of a scalar variable has none on the symbol, so its constant DIM is not compared
  // with the rank here.
  bool known_rank = array != nullptr &&
                    ((is_variable(array) && array->symbol != nullptr &&
                      array->symbol->as != nullptr) ||
                     (!is_variable(array) && array->rank > 0));
  if (dim->type == EXPR_CONSTANT && known_rank) {
    // With `extra` 0 a rank 2 array accepts a DIM of 1 or 2. SPREAD passes 1, because its result
    // has one dimension more, and then 3 is accepted too.
    int top = array->rank + extra;
    // Only definite comparison results refuse the DIM, and a DIM that is not constant does not get
    // this far; its value is known at run time at the earliest.
    if (zor_compare_expr_int(dim, 1) == CMP_LT || zor_compare_expr_int(dim, top) == CMP_GT) {
      zor_error("DIM parameter at %L is out of range", &dim->where);
      return FAILURE;
    }
  }
  return SUCCESS;
}

static zor_try dim_rank_check(zor_expr *dim) {
  // A wider limit than that of dim_check, for the arrays whose rank that routine does not take as
  // known: a constant DIM must at least be a dimension that some array can have. The caller has to
  // rule out an absent DIM first.
  if (dim->type != EXPR_CONSTANT) return SUCCESS;
  if (zor_compare_expr_int(dim, 1) == CMP_LT ||
      zor_compare_expr_int(dim, ZOR_MAX_DIMENSIONS) == CMP_GT) {
    zor_error("DIM argument of '%s' intrinsic at %L is not a valid dimension index",
              intrinsic_name(), &dim->where);
    return FAILURE;
  }
  return SUCCESS;
}

// SIZE or UBOUND of a whole assumed-size array, in the last dimension.
static zor_try assumed_size(zor_expr *array, zor_expr *dim, const char *name) {
  if (!whole_assumed_size(array)) return SUCCESS;
  // Without DIM every extent is asked for, including the unknown last one. For A(10,*), of rank 2,
  // DIM=1 passes, while DIM=2 and an absent DIM are refused. A DIM that is not constant passes,
  // since its value cannot be compared here.
  if (dim == nullptr ||
      (dim->type == EXPR_CONSTANT && zor_compare_expr_int(dim, array->rank) == CMP_EQ)) {
    zor_error("Cannot determine %s of assumed-size array at %L", name, &array->where);
    return FAILURE;
  }
  return SUCCESS;
}

static zor_try elemental_conformance(zor_expr *a, zor_expr *b) {
  // An absent argument conforms with everything, so callers can pass optional arguments without
  // testing them first.
  if (a == nullptr || b == nullptr) return SUCCESS;
  std::string what = std::string("Argument to ELEMENTAL intrinsic '") + intrinsic_name() + "'";
  return zor_check_conformance(what.c_str(), a, b);
}

// Does the same as elemental_conformance, but the caller supplies the text that names the pair in
// the message.
static zor_try conformance(const char *what, zor_expr *a, zor_expr *b) {
  if (a == nullptr || b == nullptr) return SUCCESS;
  return zor_check_conformance(what, a, b);
}

// Converts `e` in place to INTEGER of `kind` when it has another kind.
static zor_try to_integer_kind(zor_expr *e, int kind) {
  // Something that is not INTEGER is left alone and still gives SUCCESS, so a caller must have
  // tested the type before. An argument that already has the wanted kind gets no conversion node
  // or other change.
  if (e->ts.type != BT_INTEGER || e->ts.kind == kind) return SUCCESS;
  // Value initialisation clears the other fields of the type, so no character length or derived
  // type is carried into the conversion.
  zor_typespec ts{};
  ts.type = BT_INTEGER;
  ts.kind = kind;
  return zor_convert_type(e, &ts, 1);
}

// ---------------------------------------------------------------------------
// Numeric inquiry and conversion functions
// ---------------------------------------------------------------------------

zor_try zor_check_abs(zor_expr *a) { return numeric_check(a, 0); }

zor_try zor_check_achar(zor_expr *i) { return type_check(i, 0, BT_INTEGER); }

// AINT, ANINT: a REAL A and a real KIND.
zor_try zor_check_a_xkind(zor_expr *a, zor_expr *kind) {
  if (type_check(a, 0, BT_REAL) == FAILURE) return FAILURE;
  return kind_check(kind, 1, BT_REAL);
}

// CEILING, FLOOR, NINT: a REAL A and an integer KIND.
zor_try zor_check_a_ikind(zor_expr *a, zor_expr *kind) {
  if (type_check(a, 0, BT_REAL) == FAILURE) return FAILURE;
  return kind_check(kind, 1, BT_INTEGER);
}

// DIM, MOD, MODULO.
zor_try zor_check_a_p(zor_expr *a, zor_expr *p) {
  // Testing A alone is enough to restrict both arguments: P must then have exactly the type and
  // kind of A, so it is INTEGER or REAL as well.
  if (int_or_real_check(a, 0) == FAILURE) return FAILURE;
  return same_type_check(p, 1, a, 0);
}

zor_try zor_check_atan2(zor_expr *y, zor_expr *x) {
  // Y is the model and X is compared with it, so a mixture of kinds is reported against X. Since Y
  // is known to be REAL, X needs no type test of its own.
  if (type_check(y, 0, BT_REAL) == FAILURE || same_type_check(x, 1, y, 0) == FAILURE)
    return FAILURE;
  return elemental_conformance(y, x);
}

zor_try zor_check_char(zor_expr *i, zor_expr *kind) {
  if (type_check(i, 0, BT_INTEGER) == FAILURE) return FAILURE;
  return kind_check(kind, 1, BT_CHARACTER);
}

zor_try zor_check_cmplx(zor_expr *x, zor_expr *y, zor_expr *kind) {
  if (numeric_check(x, 0) == FAILURE) return FAILURE;
  if (y != nullptr) {
    if (numeric_check(y, 1) == FAILURE) return FAILURE;
    // The two COMPLEX cases are kept apart because the faults differ: Y can never be COMPLEX,
    // whereas a COMPLEX X is fine as long as Y is absent. CMPLX(Z, KIND=8) therefore skips this
    // whole block and goes on to the KIND.
    if (y->ts.type == BT_COMPLEX) {
      zor_error("Argument 'y' of CMPLX at %L cannot be COMPLEX", &y->where);
      return FAILURE;
    }
    if (x->ts.type == BT_COMPLEX) {
      zor_error("'%s' argument of '%s' intrinsic at %L must not be present if 'x' is COMPLEX",
                keyword(1), intrinsic_name(), &y->where);
      return FAILURE;
    }
    if (elemental_conformance(x, y) == FAILURE) return FAILURE;
  }
  // KIND is position 2, even when Y is absent, because the arguments arrive in formal order.
  return kind_check(kind, 2, BT_COMPLEX);
}

zor_try zor_check_dcmplx(zor_expr *x, zor_expr *y) {
  if (numeric_check(x, 0) == FAILURE) return FAILURE;
  // With X alone there is nothing left to compare, so a COMPLEX X passes here. It is refused
  // further down as soon as a Y accompanies it.
  if (y == nullptr) return SUCCESS;
  if (numeric_check(y, 1) == FAILURE) return FAILURE;
  if (x->ts.type == BT_COMPLEX) {
    zor_error("'%s' argument of '%s' intrinsic at %L must not be present if 'x' is COMPLEX",
              keyword(1), intrinsic_name(), &y->where);
    return FAILURE;
  }
  return elemental_conformance(x, y);
}

zor_try zor_check_dble(zor_expr *a) { return numeric_check(a, 0); }

zor_try zor_check_digits(zor_expr *x) { return int_or_real_check(x, 0); }
zor_try zor_check_huge(zor_expr *x) { return int_or_real_check(x, 0); }
zor_try zor_check_radix(zor_expr *x) { return int_or_real_check(x, 0); }

zor_try zor_check_range(zor_expr *x) { return numeric_check(x, 0); }

zor_try zor_check_precision(zor_expr *x) {
  // type_check accepts a single type, so the pair is tested by hand with a phrase of its own.
  if (x->ts.type == BT_REAL || x->ts.type == BT_COMPLEX) return SUCCESS;
  return must_be(x, 0, "of type REAL or COMPLEX");
}

// The inquiry depends on the type and not on the value, so neither rank nor constancy matters; a
// derived type is refused because it has no kind number.
zor_try zor_check_kind(zor_expr *x) {
  if (x->ts.type != BT_DERIVED) return SUCCESS;
  return must_be(x, 0, "a non-derived type");
}

// A REAL X: EXPONENT, FRACTION, RRSPACING, SPACING (x); EPSILON,
// MAXEXPONENT, MINEXPONENT, TINY (x_ni).
zor_try zor_check_x(zor_expr *x) { return type_check(x, 0, BT_REAL); }
zor_try zor_check_x_ni(zor_expr *x) { return type_check(x, 0, BT_REAL); }

zor_try zor_check_int(zor_expr *a, zor_expr *kind) {
  if (numeric_check(a, 0) == FAILURE) return FAILURE;
  return kind_check(kind, 1, BT_INTEGER);
}

zor_try zor_check_real(zor_expr *a, zor_expr *kind) {
  if (numeric_check(a, 0) == FAILURE) return FAILURE;
  return kind_check(kind, 1, BT_REAL);
}

zor_try zor_check_logical(zor_expr *l, zor_expr *kind) {
  if (type_check(l, 0, BT_LOGICAL) == FAILURE) return FAILURE;
  return kind_check(kind, 1, BT_LOGICAL);
}

zor_try zor_check_idnint(zor_expr *a) { return double_check(a, 0); }

zor_try zor_check_nearest(zor_expr *x, zor_expr *s) {
  if (type_check(x, 0, BT_REAL) == FAILURE || type_check(s, 1, BT_REAL) == FAILURE) return FAILURE;
  return elemental_conformance(x, s);
}

// SCALE and SET_EXPONENT; SCALE's run-time routines take a kind 4 I.
static zor_try x_and_i(zor_expr *x, zor_expr *i) {
  if (type_check(x, 0, BT_REAL) == FAILURE || type_check(i, 1, BT_INTEGER) == FAILURE)
    return FAILURE;
  return elemental_conformance(x, i);
}

// SCALE converts I to INTEGER(4), in place and only on success.
zor_try zor_check_scale(zor_expr *x, zor_expr *i) {
  if (x_and_i(x, i) == FAILURE) return FAILURE;
  return to_integer_kind(i, 4);
}

zor_try zor_check_set_exponent(zor_expr *x, zor_expr *i) { return x_and_i(x, i); }

zor_try zor_check_selected_int_kind(zor_expr *r) {
  if (type_check(r, 0, BT_INTEGER) == FAILURE) return FAILURE;
  return scalar_check(r, 0);
}

zor_try zor_check_selected_real_kind(zor_expr *p, zor_expr *r) {
  // Either argument may be absent, but not both. The place comes from the reference because there
  // is no expression to point at.
  if (p == nullptr && r == nullptr) {
    zor_error("Missing arguments to %s intrinsic at %L", intrinsic_name(),
              zor_current_intrinsic_where);
    return FAILURE;
  }
  // Each present argument is tested by itself at its own position, so P alone, R alone and both
  // together follow the same path. Their kinds need not agree.
  if (p != nullptr && (type_check(p, 0, BT_INTEGER) == FAILURE || scalar_check(p, 0) == FAILURE))
    return FAILURE;
  if (r != nullptr && (type_check(r, 1, BT_INTEGER) == FAILURE || scalar_check(r, 1) == FAILURE))
    return FAILURE;
  return SUCCESS;
}

zor_try zor_check_sign(zor_expr *a, zor_expr *b) {
  // B has to match A in type and kind, so the test of A for INTEGER or REAL covers B too.
  if (int_or_real_check(a, 0) == FAILURE || same_type_check(b, 1, a, 0) == FAILURE) return FAILURE;
  return elemental_conformance(a, b);
}

zor_try zor_check_isnan(zor_expr *x) { return type_check(x, 0, BT_REAL); }

// BESJN and BESYN take a default real X, DBESJN and DBESYN a double one.
static zor_try bessel_n(zor_expr *n, zor_expr *x, bool dble) {
  // Both branches settle the type as well as the kind of X: double_check does it in one test, the
  // other branch in two, so that a wrong type and a wrong kind get different messages. N is tested
  // afterwards and may have any integer kind.
  if (dble) {
    if (double_check(x, 1) == FAILURE) return FAILURE;
  } else if (type_check(x, 1, BT_REAL) == FAILURE ||
             kind_value_check(x, 1, zor_default_real_kind(1)) == FAILURE) {
    return FAILURE;
  }
  if (type_check(n, 0, BT_INTEGER) == FAILURE) return FAILURE;
  return elemental_conformance(n, x);
}

// BESJN, BESYN (default real X); DBESJN, DBESYN (double X).
zor_try zor_check_besn(zor_expr *n, zor_expr *x) { return bessel_n(n, x, false); }
zor_try zor_check_besn2(zor_expr *n, zor_expr *x) { return bessel_n(n, x, true); }

// IS_IOSTAT_END and IS_IOSTAT_EOR are elemental: an INTEGER of any rank.
zor_try zor_check_iostat(zor_expr *i) { return type_check(i, 0, BT_INTEGER); }

zor_try zor_check_secnds(zor_expr *t) {
  if (type_check(t, 0, BT_REAL) == FAILURE) return FAILURE;
  return scalar_check(t, 0);
}

zor_try zor_check_etime(zor_expr *tarray) {
  // Without an argument there is nothing to check. When the array is present its kind, rank and
  // size are left open.
  if (tarray == nullptr) return SUCCESS;
  if (type_check(tarray, 0, BT_REAL) == FAILURE) return FAILURE;
  return array_check(tarray, 0);
}

// SIZEOF and LOC accept anything.
zor_try zor_check_sizeof(zor_expr *) { return SUCCESS; }
zor_try zor_check_loc(zor_expr *) { return SUCCESS; }

// ---------------------------------------------------------------------------
// Bit functions
// ---------------------------------------------------------------------------

// BIT_SIZE, NOT.
zor_try zor_check_i(zor_expr *i) { return type_check(i, 0, BT_INTEGER); }

// BTEST, IBCLR, IBSET and ISHFT: two conformable integers.
static zor_try two_integers(zor_expr *a, zor_expr *b) {
  // The two kinds may differ, so an INTEGER(8) value can be combined with a position of default
  // kind. The IAND family is stricter and goes through same_kind_integers.
  if (type_check(a, 0, BT_INTEGER) == FAILURE || type_check(b, 1, BT_INTEGER) == FAILURE)
    return FAILURE;
  return elemental_conformance(a, b);
}

zor_try zor_check_btest(zor_expr *i, zor_expr *pos) { return two_integers(i, pos); }
zor_try zor_check_ibclr(zor_expr *i, zor_expr *pos) { return two_integers(i, pos); }
zor_try zor_check_ibset(zor_expr *i, zor_expr *pos) { return two_integers(i, pos); }
zor_try zor_check_ishft(zor_expr *i, zor_expr *shift) { return two_integers(i, shift); }

zor_try zor_check_ibits(zor_expr *i, zor_expr *pos, zor_expr *len) {
  if (type_check(i, 0, BT_INTEGER) == FAILURE || type_check(pos, 1, BT_INTEGER) == FAILURE ||
      type_check(len, 2, BT_INTEGER) == FAILURE)
    return FAILURE;
  if (elemental_conformance(i, pos) == FAILURE || elemental_conformance(i, len) == FAILURE ||
      elemental_conformance(pos, len) == FAILURE)
    return FAILURE;
  return SUCCESS;
}

zor_try zor_check_ishftc(zor_expr *i, zor_expr *shift, zor_expr *size) {
  if (two_integers(i, shift) == FAILURE) return FAILURE;
  if (size == nullptr) return SUCCESS;
  if (type_check(size, 2, BT_INTEGER) == FAILURE || elemental_conformance(i, size) == FAILURE ||
      elemental_conformance(shift, size) == FAILURE)
    return FAILURE;
  return SUCCESS;
}

// IAND, IEOR and IOR: two integers of one kind.
static zor_try same_kind_integers(zor_expr *i, zor_expr *j) {
  // J gets its own type test before the comparison with I, so a J that is not INTEGER is told so,
  // and the "same type and kind" message is left for integers of different kinds.
  if (type_check(i, 0, BT_INTEGER) == FAILURE || type_check(j, 1, BT_INTEGER) == FAILURE ||
      same_type_check(j, 1, i, 0) == FAILURE)
    return FAILURE;
  return elemental_conformance(i, j);
}

zor_try zor_check_iand(zor_expr *i, zor_expr *j) { return same_kind_integers(i, j); }
zor_try zor_check_ieor(zor_expr *i, zor_expr *j) { return same_kind_integers(i, j); }
zor_try zor_check_ior(zor_expr *i, zor_expr *j) { return same_kind_integers(i, j); }

// ---------------------------------------------------------------------------
// Character functions
// ---------------------------------------------------------------------------

zor_try zor_check_index(zor_expr *string, zor_expr *substring, zor_expr *back) {
  if (type_check(string, 0, BT_CHARACTER) == FAILURE ||
      type_check(substring, 1, BT_CHARACTER) == FAILURE ||
      elemental_conformance(string, substring) == FAILURE)
    return FAILURE;
  // BACK is compared with both strings because one of them may be a scalar, and a scalar would
  // hide a difference in shape between BACK and the other.
  if (back != nullptr && (type_check(back, 2, BT_LOGICAL) == FAILURE ||
                          elemental_conformance(string, back) == FAILURE ||
                          elemental_conformance(substring, back) == FAILURE))
    return FAILURE;
  // The kinds are compared last and on their own: both types are known to be CHARACTER by now, so
  // the phrase can speak of the kind alone.
  if (substring->ts.kind != string->ts.kind)
    return must_be(substring, 1, "the same kind as 'string'");
  return SUCCESS;
}

// SCAN and VERIFY.
static zor_try string_set_back(zor_expr *string, zor_expr *set, zor_expr *back) {
  // Here same_type_check compares the kinds of the two strings before their shapes, unlike INDEX,
  // which does so at the end. If both are wrong, the kind is what gets reported.
  if (type_check(string, 0, BT_CHARACTER) == FAILURE ||
      type_check(set, 1, BT_CHARACTER) == FAILURE ||
      same_type_check(set, 1, string, 0) == FAILURE ||
      elemental_conformance(string, set) == FAILURE)
    return FAILURE;
  if (back != nullptr && (type_check(back, 2, BT_LOGICAL) == FAILURE ||
                          elemental_conformance(string, back) == FAILURE ||
                          elemental_conformance(set, back) == FAILURE))
    return FAILURE;
  return SUCCESS;
}

zor_try zor_check_scan(zor_expr *string, zor_expr *set, zor_expr *back) {
  return string_set_back(string, set, back);
}

zor_try zor_check_verify(zor_expr *string, zor_expr *set, zor_expr *back) {
  return string_set_back(string, set, back);
}

// REPEAT converts NCOPIES to the first integer kind, in place and only on
// success.
zor_try zor_check_repeat(zor_expr *string, zor_expr *ncopies) {
  // Every test comes before the conversion in the return statement, so NCOPIES is left unchanged
  // when either argument is refused.
  if (scalar_check(string, 0) == FAILURE || scalar_check(ncopies, 1) == FAILURE ||
      type_check(string, 0, BT_CHARACTER) == FAILURE ||
      type_check(ncopies, 1, BT_INTEGER) == FAILURE)
    return FAILURE;
  return to_integer_kind(ncopies, zor_integer_kinds[0].kind);
}

zor_try zor_check_trim(zor_expr *string) {
  if (type_check(string, 0, BT_CHARACTER) == FAILURE) return FAILURE;
  return scalar_check(string, 0);
}

// ---------------------------------------------------------------------------
// Inquiries about arguments and pointers
// ---------------------------------------------------------------------------

zor_try zor_check_allocated(zor_expr *array) { return allocatable_array_check(array, 0); }

zor_try zor_check_associated(zor_expr *pointer, zor_expr *target) {
  // A function reference passes without a look at its result, since variable_attr can describe
  // only designators. Anything else must be a variable whose last selection is still a pointer; an
  // element of a pointer array is not.
  if (pointer->type != EXPR_FUNCTION) {
    if (!is_variable(pointer)) return must_be(pointer, 0, "a variable");
    if (!variable_attr(pointer).pointer) return must_be(pointer, 0, "a POINTER");
  }
  // NULL() and function references are accepted as they stand. An absent TARGET asks only whether
  // the pointer is associated at all, so there is nothing more to test.
  if (target == nullptr || target->type == EXPR_NULL || target->type == EXPR_FUNCTION)
    return SUCCESS;
  if (is_variable(target)) {
    var_attr a = variable_attr(target);
    // Either attribute is enough. An element of a pointer array qualifies as well, because
    // variable_attr turns the lost pointer attribute into target.
    if (a.pointer || a.target) return SUCCESS;
  }
  return must_be(target, 1, "a POINTER or a TARGET");
}

zor_try zor_check_null(zor_expr *mold) {
  if (mold == nullptr) return SUCCESS;
  // Without MOLD the context supplies the type of the null pointer. A MOLD that is given has to be
  // a designator that is still a pointer after its last selection.
  if (is_variable(mold) && variable_attr(mold).pointer) return SUCCESS;
  return must_be(mold, 0, "a POINTER");
}

zor_try zor_check_present(zor_expr *a) {
  if (!is_variable(a)) return must_be(a, 0, "a variable");
  zor_symbol *sym = a->symbol;
  // The tests narrow step by step, so the message names the first condition that fails. The symbol
  // is checked for null here, and the lines below rely on that.
  if (sym == nullptr || !sym->attr.dummy) return must_be(a, 0, "a dummy variable");
  // PRESENT asks about the dummy argument itself, so an element, a section or a component of it is
  // refused even if the dummy is OPTIONAL.
  if (!whole_variable(a)) return must_be(a, 0, "a variable name");
  if (!sym->attr.optional) return must_be(a, 0, "an OPTIONAL dummy variable");
  return SUCCESS;
}

zor_try zor_check_transfer(zor_expr *source, zor_expr *mold, zor_expr *size) {
  if (nonprocedure(source, 0) == FAILURE || nonprocedure(mold, 1) == FAILURE) return FAILURE;
  if (size == nullptr) return SUCCESS;
  // SIZE may be left out, but if it is written it must not be an OPTIONAL dummy: whether the
  // result is sized by it has to be settled while compiling, not by what the caller happens to
  // pass.
  if (type_check(size, 2, BT_INTEGER) == FAILURE || scalar_check(size, 2) == FAILURE ||
      nonoptional_check(size, 2) == FAILURE)
    return FAILURE;
  return SUCCESS;
}

// ---------------------------------------------------------------------------
// Array inquiries
// ---------------------------------------------------------------------------

zor_try zor_check_lbound(zor_expr *array, zor_expr *dim) {
  if (array_check(array, 0) == FAILURE) return FAILURE;
  // DIM may be absent, and a constant one is held to 1 up to the rank of ARRAY.
  return dim_check(dim, 1, array, 0, true);
}

zor_try zor_check_ubound(zor_expr *array, zor_expr *dim) {
  // Reusing the check of LBOUND does not mix up the names, because the messages take the intrinsic
  // from zor_current_intrinsic. What UBOUND adds is the assumed-size test, since the lower bounds
  // of such an array are known and the last upper bound is not.
  if (zor_check_lbound(array, dim) == FAILURE) return FAILURE;
  return assumed_size(array, dim, "UBOUND");
}

zor_try zor_check_size(zor_expr *array, zor_expr *dim) {
  // array_check has to succeed before the other two, which compare DIM with the rank of the array.
  if (array_check(array, 0) == FAILURE || dim_check(dim, 1, array, 0, true) == FAILURE ||
      assumed_size(array, dim, "SIZE") == FAILURE)
    return FAILURE;
  if (dim == nullptr) return SUCCESS;
  // Beyond what the other inquiries ask, a DIM of SIZE must have the default integer kind. It is
  // not converted; another kind is refused.
  if (kind_value_check(dim, 1, zor_default_integer_kind(1)) == FAILURE) return FAILURE;
  return dim_rank_check(dim);
}

zor_try zor_check_shape(zor_expr *source) {
  // A scalar passes: its shape is an array with no elements. Just the whole assumed-size array is
  // refused, because its last extent would have to be in the result.
  if (!whole_assumed_size(source)) return SUCCESS;
  zor_error("'source' argument of 'shape' intrinsic at %L must not be an assumed size array",
            &source->where);
  return FAILURE;
}

// ---------------------------------------------------------------------------
// Reductions
// ---------------------------------------------------------------------------

// ALL, ANY.
zor_try zor_check_all_any(zor_expr *mask, zor_expr *dim) {
  // An absent DIM reduces the whole mask and a present one a single dimension; either way every
  // extent is needed, hence the refusal of an assumed-size mask.
  if (logical_array_check(mask, 0) == FAILURE || assumed_size_check(mask, 0) == FAILURE)
    return FAILURE;
  return dim_check(dim, 1, mask, 0, true);
}

zor_try zor_check_count(zor_expr *mask, zor_expr *dim) { return zor_check_all_any(mask, dim); }

// The MASK of a reduction over ARRAY, under the conformance name `what`.
static zor_try reduction_mask(zor_expr *array, zor_expr *mask, int n, const char *what) {
  if (mask == nullptr) return SUCCESS;
  // The type and rank come first, then the extents through the conformance test, so a mask of the
  // wrong rank gets the message about the ARRAY parameter. A scalar mask passes the whole way.
  if (mask_array_check(mask, n, array->rank) == FAILURE || assumed_size_check(mask, n) == FAILURE)
    return FAILURE;
  return conformance(what, array, mask);
}

// SUM and PRODUCT take a numeric ARRAY, MAXVAL and MINVAL an integer or
// real one.
static zor_try reduction(zor_expr *array, zor_expr *dim, zor_expr *mask, bool numeric,
                         const char *what) {
  // `numeric` selects the first test alone. The other tests, their order and the positions (DIM 1,
  // MASK 2) are shared by the four intrinsics.
  if ((numeric ? numeric_check(array, 0) : int_or_real_check(array, 0)) == FAILURE ||
      array_check(array, 0) == FAILURE || assumed_size_check(array, 0) == FAILURE ||
      dim_check(dim, 1, array, 0, true) == FAILURE)
    return FAILURE;
  return reduction_mask(array, mask, 2, what);
}

zor_try zor_check_sum(zor_expr *array, zor_expr *dim, zor_expr *mask) {
  return reduction(array, dim, mask, true, "SUM array/mask");
}

zor_try zor_check_product(zor_expr *array, zor_expr *dim, zor_expr *mask) {
  return reduction(array, dim, mask, true, "PRODUCT array/mask");
}

// MAXVAL, MINVAL.
zor_try zor_check_minval_maxval(zor_expr *array, zor_expr *dim, zor_expr *mask) {
  // The text is built from the current name because one routine serves both intrinsics. The string
  // lives until reduction has returned, so the pointer passed stays valid.
  std::string what = std::string(intrinsic_name()) + " array/mask";
  return reduction(array, dim, mask, false, what.c_str());
}

// MAXLOC(array, [dim], [mask]) and MINLOC, on the sorted list.  A
// positional LOGICAL second argument with no MASK is the MASK.  On success
// a fourth argument is appended and a scalar MASK moved into it, so that
// an array mask and a scalar mask reach the run-time routine separately.
zor_try zor_check_minloc_maxloc(zor_actual_arglist *list) {
  zor_actual_arglist *a = list;
  zor_actual_arglist *d = a != nullptr ? a->next : nullptr;
  zor_actual_arglist *m = d != nullptr ? d->next : nullptr;
  // The sorted list must have a node for ARRAY, DIM and MASK even when DIM and MASK are absent;
  // absence shows as a null expression in the node. A shorter list is an error of the calling
  // code, so it stops as an internal error.
  if (a == nullptr || a->u.expr == nullptr || d == nullptr || m == nullptr)
    zor_internal_error("zor_check_minloc_maxloc(): Bad argument list");
  zor_expr *array = a->u.expr;
  if (int_or_real_check(array, 0) == FAILURE || array_check(array, 0) == FAILURE) return FAILURE;

  // This must run before dim_check, which would refuse a LOGICAL second argument. MAXLOC(A, A > 0)
  // is turned into MAXLOC(A, MASK=A > 0), while DIM=A > 0 has a name, stays where it is and is
  // refused below.
  if (d->name == nullptr && d->u.expr != nullptr && d->u.expr->ts.type == BT_LOGICAL &&
      m->u.expr == nullptr) {
    m->u.expr = d->u.expr;
    d->u.expr = nullptr;
    // The marks of absence move along with the expression: the MASK node is now filled and carries
    // BT_UNKNOWN, and the DIM node is empty and records the INTEGER that it lacks.
    m->missing_arg_type = BT_UNKNOWN;
    d->missing_arg_type = BT_INTEGER;
  }
  if (dim_check(d->u.expr, 1, array, 0, true) == FAILURE || assumed_size_check(array, 0) == FAILURE)
    return FAILURE;
  std::string what = std::string(intrinsic_name()) + " array/mask";
  if (reduction_mask(array, m->u.expr, 2, what.c_str()) == FAILURE) return FAILURE;

  // The fourth node is added once. If the same list is checked again, it already has that node and
  // is left as it is, so the arguments do not shift a second time.
  if (m->next == nullptr) {
    zor_actual_arglist *s =
        static_cast<zor_actual_arglist *>(zor_getmem(sizeof(zor_actual_arglist)));
    // The allocator clears the record, so its name, expression and link are null until set, and
    // the new node ends the list.
    s->type = ARG_EXPR;
    s->missing_arg_type = BT_LOGICAL;
    m->next = s;
    // A scalar mask moves: (array, dim, mask) becomes (array, dim, none, mask). An array mask
    // stays in third place and the fourth node remains empty with the mark BT_LOGICAL, as it does
    // when there is no mask.
    if (m->u.expr != nullptr && m->u.expr->rank == 0) {
      s->u.expr = m->u.expr;
      s->missing_arg_type = BT_UNKNOWN;
      m->u.expr = nullptr;
      m->missing_arg_type = BT_LOGICAL;
    }
  }
  return SUCCESS;
}

// ---------------------------------------------------------------------------
// MIN and MAX
// ---------------------------------------------------------------------------

static int count_args(zor_actual_arglist *list) {
  // Counts the nodes that hold an expression, so an empty node does not help to reach the minimum
  // of two.
  int n = 0;
  for (zor_actual_arglist *a = list; a != nullptr; a = a->next)
    if (a->u.expr != nullptr) n++;
  return n;
}

static zor_try at_least_two(zor_actual_arglist *list) {
  // Success also promises the callers that the list holds at least one expression, on which
  // zor_check_min_max relies when it looks for the first.
  if (count_args(list) >= 2) return SUCCESS;
  zor_error("Intrinsic '%s' at %L must have at least two arguments", intrinsic_name(),
            zor_current_intrinsic_where);
  return FAILURE;
}

// Every array argument conformable with the first array argument.
static zor_try list_conformance(zor_actual_arglist *list) {
  // Scalars are skipped because they conform with every array. In MIN(S, A, B) with a scalar S, A
  // becomes the model and B is compared with it; with fewer than two arrays no comparison takes
  // place.
  zor_expr *first = nullptr;
  for (zor_actual_arglist *a = list; a != nullptr; a = a->next) {
    zor_expr *x = a->u.expr;
    if (x == nullptr || x->rank <= 0) continue;
    if (first == nullptr)
      first = x;
    else if (elemental_conformance(first, x) == FAILURE)
      return FAILURE;
  }
  return SUCCESS;
}

// MIN and MAX on the unsorted list: at least two INTEGER or REAL arguments
// converted to their common type and kind, or CHARACTER ones.  The
// specific forms require every argument of exactly default INTEGER (MAX0,
// AMAX0, MIN0, AMIN0), default REAL (AMAX1, MAX1, AMIN1, MIN1) or double
// precision (DMAX1, DMIN1).
zor_try zor_check_min_max(zor_actual_arglist *list) {
  if (at_least_two(list) == FAILURE) return FAILURE;
  // The search needs no test for the end of the list, because at_least_two has just found two
  // expressions in it. It must therefore stay after that call.
  zor_actual_arglist *first = list;
  while (first->u.expr == nullptr) first = first->next;
  zor_expr *x = first->u.expr;
  bt type = x->ts.type;
  // The first argument chooses between the two branches below: all CHARACTER, or a mixture of
  // INTEGER and REAL. Other types are refused at once.
  if (type != BT_INTEGER && type != BT_REAL && type != BT_CHARACTER) {
    zor_error("'a1' argument of '%s' intrinsic at %L cannot be %s", intrinsic_name(), &x->where,
              zor_typename(&x->ts));
    return FAILURE;
  }

  if (type == BT_CHARACTER) {
    // The counter includes empty nodes, so the number in the message is the position in the list,
    // matching the keywords a1, a2 and so on.
    int n = 0;
    for (zor_actual_arglist *a = list; a != nullptr; a = a->next) {
      n++;
      if (a->u.expr == nullptr || a->u.expr->ts.type == BT_CHARACTER) continue;
      zor_error("'a%d' argument of '%s' intrinsic at %L must be of type CHARACTER", n,
                intrinsic_name(), &a->u.expr->where);
      return FAILURE;
    }
    // Character arguments are not converted; nothing beyond the type and the shapes is compared
    // here.
    return list_conformance(list);
  }

  if (list_conformance(list) == FAILURE) return FAILURE;
  // The common type is found in one pass and applied in a second. Every argument is thus seen
  // before the first one is converted, and a list with a wrong type is refused with its arguments
  // still as written.
  zor_typespec common = x->ts;
  int n = 0;
  for (zor_actual_arglist *a = list; a != nullptr; a = a->next) {
    n++;
    zor_expr *y = a->u.expr;
    if (y == nullptr) continue;
    if (y->ts.type != BT_INTEGER && y->ts.type != BT_REAL) {
      zor_error("'a%d' argument of '%s' intrinsic at %L cannot be of type %s", n, intrinsic_name(),
                &y->where, zor_typename(&y->ts));
      return FAILURE;
    }
    zor_typespec both{};
    // Folds the arguments from left to right by the rules for mixed operands: INTEGER(4), REAL(4)
    // and REAL(8) give REAL(4) after the second and REAL(8) after the third. The result goes to a
    // separate variable so that the input is not overwritten while it is read.
    zor_binary_result_type(&common, &y->ts, &both);
    common = both;
  }
  for (zor_actual_arglist *a = list; a != nullptr; a = a->next) {
    zor_expr *y = a->u.expr;
    // An argument that already has the common type and kind needs no conversion and is passed
    // over.
    if (y == nullptr || (y->ts.type == common.type && y->ts.kind == common.kind)) continue;
    if (zor_convert_type(y, &common, 1) == FAILURE) return FAILURE;
  }
  return SUCCESS;
}

// The specific forms: every argument exactly of (type, kind).
static zor_try min_max_specific(zor_actual_arglist *list, bt type, int kind) {
  // Unlike zor_check_min_max this converts nothing: an argument of another kind is an error.
  // Shapes are compared at the end, once each argument is known to have the right type.
  if (at_least_two(list) == FAILURE) return FAILURE;
  int n = 0;
  for (zor_actual_arglist *a = list; a != nullptr; a = a->next) {
    n++;
    zor_expr *y = a->u.expr;
    if (y == nullptr || (y->ts.type == type && y->ts.kind == kind)) continue;
    zor_error("'a%d' argument of '%s' intrinsic at %L must be %s(%d)", n, intrinsic_name(),
              &y->where, zor_basic_typename(type), kind);
    return FAILURE;
  }
  return list_conformance(list);
}

zor_try zor_check_min_max_integer(zor_actual_arglist *list) {
  return min_max_specific(list, BT_INTEGER, zor_default_integer_kind(1));
}

zor_try zor_check_min_max_real(zor_actual_arglist *list) {
  return min_max_specific(list, BT_REAL, zor_default_real_kind(1));
}

zor_try zor_check_min_max_double(zor_actual_arglist *list) {
  return min_max_specific(list, BT_REAL, zor_default_double_kind());
}

// ---------------------------------------------------------------------------
// Array construction and manipulation
// ---------------------------------------------------------------------------

zor_try zor_check_cshift(zor_expr *array, zor_expr *shift, zor_expr *dim) {
  if (array_check(array, 0) == FAILURE || assumed_size_check(array, 0) == FAILURE ||
      type_check(shift, 1, BT_INTEGER) == FAILURE)
    return FAILURE;
  // With a vector there is one section to shift, so SHIFT must be a scalar. For a higher rank it
  // may also be an array with one dimension less, giving each section its own shift: rank 3 takes
  // a SHIFT of rank 0 or 2.
  if (array->rank == 1) {
    if (scalar_check(shift, 1) == FAILURE) return FAILURE;
  } else if (shift->rank > 0) {
    if (rank_check(shift, 1, array->rank - 1) == FAILURE || assumed_size_check(shift, 1) == FAILURE)
      return FAILURE;
  }
  return dim_check(dim, 2, array, 0, true);
}

zor_try zor_check_eoshift(zor_expr *array, zor_expr *shift, zor_expr *boundary, zor_expr *dim) {
  if (array_check(array, 0) == FAILURE || assumed_size_check(array, 0) == FAILURE ||
      type_check(shift, 1, BT_INTEGER) == FAILURE)
    return FAILURE;
  // SHIFT follows the rule of CSHIFT: a scalar for a vector, otherwise a scalar or an array of one
  // rank less than ARRAY.
  if (array->rank == 1) {
    if (scalar_check(shift, 1) == FAILURE) return FAILURE;
  } else if (shift->rank > 0 && rank_check(shift, 1, array->rank - 1) == FAILURE) {
    return FAILURE;
  }
  // BOUNDARY obeys the same rank rule as SHIFT and has to match the elements of ARRAY, since its
  // values fill the places left free. It may be absent for intrinsic types, which have a default
  // filler such as zero or blanks; a derived type has none.
  if (boundary != nullptr) {
    if (array->rank == 1) {
      if (scalar_check(boundary, 2) == FAILURE) return FAILURE;
    } else if (boundary->rank > 0 && rank_check(boundary, 2, array->rank - 1) == FAILURE) {
      return FAILURE;
    }
    if (same_type_check(boundary, 2, array, 0) == FAILURE) return FAILURE;
  } else if (array->ts.type == BT_DERIVED) {
    zor_error("Derived-type EOSHIFT requires the BOUNDARY parameter at %L", &array->where);
    return FAILURE;
  }
  return dim_check(dim, 3, array, 0, true);
}

static bool numeric_or_logical(const zor_expr *e) {
  return zor_numeric_type(e->ts.type) || e->ts.type == BT_LOGICAL;
}

zor_try zor_check_dot_product(zor_expr *vector_a, zor_expr *vector_b) {
  if (!numeric_or_logical(vector_a)) return must_be(vector_a, 0, "numeric or LOGICAL");
  // The first vector decides the family. Two numeric vectors may differ in type and kind, but a
  // LOGICAL vector goes only with another LOGICAL one.
  if (zor_numeric_type(vector_a->ts.type)) {
    if (numeric_check(vector_b, 1) == FAILURE) return FAILURE;
  } else if (type_check(vector_b, 1, BT_LOGICAL) == FAILURE) {
    return FAILURE;
  }
  // Both ranks are fixed at 1 before the extents are compared, so the conformance test is between
  // two vectors.
  if (rank_check(vector_a, 0, 1) == FAILURE || rank_check(vector_b, 1, 1) == FAILURE ||
      assumed_size_check(vector_a, 0) == FAILURE || assumed_size_check(vector_b, 1) == FAILURE)
    return FAILURE;
  return conformance("DOT_PRODUCT vector_a/vector_b", vector_a, vector_b);
}

zor_try zor_check_matmul(zor_expr *matrix_a, zor_expr *matrix_b) {
  if (!numeric_or_logical(matrix_a)) return must_be(matrix_a, 0, "numeric or LOGICAL");
  if (!numeric_or_logical(matrix_b)) return must_be(matrix_b, 1, "numeric or LOGICAL");
  if (assumed_size_check(matrix_a, 0) == FAILURE || assumed_size_check(matrix_b, 1) == FAILURE)
    return FAILURE;
  // Allowed are vector by matrix, matrix by vector and matrix by matrix. Two vectors are refused
  // here, as that product belongs to DOT_PRODUCT.
  switch (matrix_a->rank) {
    case 1:
      if (rank_check(matrix_b, 1, 2) == FAILURE) return FAILURE;
      break;
    case 2:
      if (matrix_b->rank != 1 && matrix_b->rank != 2)
        return must_be(matrix_b, 1, "of rank 1 or 2");
      break;
    default:
      return must_be(matrix_a, 0, "of rank 1 or 2");
  }
  // The extents that the product sums over: A's last, B's first.
  bignum inner_a = zor_array_dimen_size(matrix_a, matrix_a->rank - 1);
  // Dimensions count from 0 in this call. For A(3,4) and B(4,5) the extents compared are index 1
  // of A and index 0 of B, both 4. A vector A has rank 1, so its index is 0 as well.
  bignum inner_b = zor_array_dimen_size(matrix_b, 0);
  // An extent that is not known comes back null, and then no mismatch can be shown, so the
  // reference passes.
  bool mismatch = inner_a != nullptr && inner_b != nullptr &&
                  bi_compare(big_copy(inner_a), big_copy(inner_b)) != 0;
  // The comparison was given copies, so the two originals are still held here. They are released
  // before the error is reported, which covers both ways out.
  if (inner_a != nullptr) big_free(inner_a);
  if (inner_b != nullptr) big_free(inner_b);
  if (mismatch) {
    zor_error("Matrix size mismatch in matrix multiplication at %L", &matrix_a->where);
    return FAILURE;
  }
  return SUCCESS;
}

zor_try zor_check_merge(zor_expr *tsource, zor_expr *fsource, zor_expr *mask) {
  if (same_type_check(fsource, 1, tsource, 0) == FAILURE ||
      type_check(mask, 2, BT_LOGICAL) == FAILURE)
    return FAILURE;
  // The lengths are compared only when both are known: 3 and 5 are refused, while 3 and a length
  // that is not constant pass. For other types constant_length gives -1 and the test has no
  // effect.
  long lt = constant_length(tsource), lf = constant_length(fsource);
  if (lt >= 0 && lf >= 0 && lt != lf) {
    zor_error("MERGE intrinsic at %L has different character lengths", &tsource->where);
    return FAILURE;
  }
  // All three pairs are compared because any of the arguments may be a scalar, which would agree
  // with two arrays of different shapes.
  if (conformance("MERGE tsource/fsource", tsource, fsource) == FAILURE ||
      conformance("MERGE tsource/mask", tsource, mask) == FAILURE ||
      conformance("MERGE fsource/mask", fsource, mask) == FAILURE)
    return FAILURE;
  return SUCCESS;
}

zor_try zor_check_pack(zor_expr *array, zor_expr *mask, zor_expr *vector) {
  // ARRAY must be an array, but MASK may be a scalar, since the conformance test accepts one.
  if (array_check(array, 0) == FAILURE || assumed_size_check(array, 0) == FAILURE ||
      type_check(mask, 1, BT_LOGICAL) == FAILURE ||
      conformance("PACK array/mask", array, mask) == FAILURE)
    return FAILURE;
  if (vector == nullptr) return SUCCESS;
  // VECTOR supplies elements of the result, so it must match ARRAY in type and kind, and it has to
  // be of rank 1 like the result.
  if (same_type_check(vector, 2, array, 0) == FAILURE || assumed_size_check(vector, 2) == FAILURE ||
      rank_check(vector, 2, 1) == FAILURE)
    return FAILURE;
  return SUCCESS;
}

// The number of elements of an array whose size is known (at most the
// largest int), or -1.
static long known_size(zor_expr *e) {
  bignum size = zor_array_size(e);
  if (size == nullptr) return -1;
  // A size beyond the largest int is cut down to it instead of being called unknown. That is
  // enough for the callers, which compare it with a rank or another small count. Only copies go
  // into the comparison, so `size` is still held afterwards.
  if (bi_compare(big_copy(size), big_copy(bi_maxint)) > 0) {
    big_free(size);
    return bi_to_int(big_copy(bi_maxint));
  }
  return bi_to_int(size);
}

zor_try zor_check_reshape(zor_expr *source, zor_expr *shape, zor_expr *pad, zor_expr *order) {
  if (array_check(source, 0) == FAILURE || assumed_size_check(source, 0) == FAILURE ||
      type_check(shape, 1, BT_INTEGER) == FAILURE || rank_check(shape, 1, 1) == FAILURE ||
      assumed_size_check(shape, 1) == FAILURE)
    return FAILURE;
  // The number of elements of SHAPE is the rank of the result, which has to be known while
  // compiling; the values in SHAPE may still vary. A SHAPE of 3 elements gives a result of rank 3.
  long nshape = known_size(shape);
  if (nshape < 0) {
    zor_error("'shape' argument of 'reshape' intrinsic at %L must be an array of constant size",
              &shape->where);
    return FAILURE;
  }
  // The text spells out 7, so it has to be changed together with ZOR_MAX_DIMENSIONS.
  if (nshape > ZOR_MAX_DIMENSIONS) {
    zor_error("'shape' argument of 'reshape' intrinsic at %L has more than 7 elements",
              &shape->where);
    return FAILURE;
  }
  if (pad != nullptr &&
      (array_check(pad, 2) == FAILURE || same_type_check(pad, 2, source, 0) == FAILURE ||
       assumed_size_check(pad, 2) == FAILURE))
    return FAILURE;
  if (order != nullptr) {
    if (type_check(order, 3, BT_INTEGER) == FAILURE || rank_check(order, 3, 1) == FAILURE ||
        assumed_size_check(order, 3) == FAILURE)
      return FAILURE;
    long norder = known_size(order);
    // ORDER permutes the dimensions of the result and so needs one element for each. If its size
    // is not known, the -1 skips the comparison.
    if (norder >= 0 && norder != nshape) {
      zor_error(
          "'order' argument of 'reshape' intrinsic at %L must have the same size as the "
          "'shape' argument",
          &order->where);
      return FAILURE;
    }
  }
  return SUCCESS;
}

zor_try zor_check_spread(zor_expr *source, zor_expr *dim, zor_expr *ncopies) {
  // The result has one dimension more than SOURCE, so SOURCE has to stay below the maximum. The 7
  // in the phrase goes with ZOR_MAX_DIMENSIONS and has to follow it.
  if (source->rank >= ZOR_MAX_DIMENSIONS) return must_be(source, 0, "less than rank 7");
  if (source->rank > 0 && assumed_size_check(source, 0) == FAILURE) return FAILURE;
  // DIM is required here, and may be one more than the rank: the new dimension can come after the
  // existing ones, so a vector takes 1 or 2.
  if (dim_check(dim, 1, source, 1, false) == FAILURE) return FAILURE;
  if (type_check(ncopies, 2, BT_INTEGER) == FAILURE || scalar_check(ncopies, 2) == FAILURE)
    return FAILURE;
  return SUCCESS;
}

zor_try zor_check_transpose(zor_expr *matrix) {
  if (rank_check(matrix, 0, 2) == FAILURE) return FAILURE;
  return assumed_size_check(matrix, 0);
}

zor_try zor_check_unpack(zor_expr *vector, zor_expr *mask, zor_expr *field) {
  // VECTOR must be a vector and MASK an array, but FIELD may be a scalar that fills every place
  // where MASK is false. An array FIELD is held to the shape of MASK by the conformance test at
  // the end.
  if (rank_check(vector, 0, 1) == FAILURE || logical_array_check(mask, 1) == FAILURE ||
      assumed_size_check(vector, 0) == FAILURE || assumed_size_check(mask, 1) == FAILURE ||
      assumed_size_check(field, 2) == FAILURE || same_type_check(field, 2, vector, 0) == FAILURE)
    return FAILURE;
  return conformance("UNPACK mask/field", mask, field);
}

// ---------------------------------------------------------------------------
// Intrinsic subroutines and the extensions that share their checks
// ---------------------------------------------------------------------------

// SIGNAL as function and as subroutine: the third argument is FLAG of the
// function and the optional STATUS of the subroutine.
zor_try zor_check_signal(zor_expr *signal, zor_expr *handler, zor_expr *third) {
  if (type_check(signal, 0, BT_INTEGER) == FAILURE || scalar_check(signal, 0) == FAILURE ||
      scalar_check(handler, 1) == FAILURE)
    return FAILURE;
  // A handler is known as a procedure either by the type of the expression or by the flavor of its
  // symbol, so both are looked at. An INTEGER is accepted in its place.
  bool procedure = handler->ts.type == BT_PROCEDURE ||
                   (handler->symbol != nullptr && handler->symbol->attr.flavor == FL_PROCEDURE);
  if (!procedure && handler->ts.type != BT_INTEGER) {
    zor_error("'handler' argument of 'signal' intrinsic at %L must be a procedure or an integer",
              &handler->where);
    return FAILURE;
  }
  if (third == nullptr) return SUCCESS;
  if (type_check(third, 2, BT_INTEGER) == FAILURE) return FAILURE;
  return scalar_check(third, 2);
}

zor_try zor_check_getarg(zor_expr *n, zor_expr *arg) {
  if (type_check(n, 0, BT_INTEGER) == FAILURE) return FAILURE;
  return type_check(arg, 1, BT_CHARACTER);
}

zor_try zor_check_exit(zor_expr *code) {
  if (code == nullptr) return SUCCESS;
  if (type_check(code, 0, BT_INTEGER) == FAILURE) return FAILURE;
  return scalar_check(code, 0);
}

zor_try zor_check_cpu_time(zor_expr *time) {
  // TIME receives the result, which is why it must also be a variable that is not INTENT(IN); the
  // type and rank alone would let an expression through.
  if (scalar_check(time, 0) == FAILURE || type_check(time, 0, BT_REAL) == FAILURE) return FAILURE;
  return variable_check(time, 0);
}

// An optional CHARACTER scalar output of DATE_AND_TIME.
static zor_try character_scalar_variable(zor_expr *e, int n) {
  // Absent arguments pass, so the caller can run DATE, TIME and ZONE through here without testing
  // them.
  if (e == nullptr) return SUCCESS;
  if (type_check(e, n, BT_CHARACTER) == FAILURE || scalar_check(e, n) == FAILURE) return FAILURE;
  return variable_check(e, n);
}

zor_try zor_check_date_and_time(zor_expr *date, zor_expr *time, zor_expr *zone, zor_expr *values) {
  if (character_scalar_variable(date, 0) == FAILURE ||
      character_scalar_variable(time, 1) == FAILURE ||
      character_scalar_variable(zone, 2) == FAILURE)
    return FAILURE;
  if (values == nullptr) return SUCCESS;
  // array_check before rank_check gives a scalar the message "an array" and leaves "of rank 1" for
  // arrays of another rank.
  if (type_check(values, 3, BT_INTEGER) == FAILURE || variable_check(values, 3) == FAILURE ||
      array_check(values, 3) == FAILURE || rank_check(values, 3, 1) == FAILURE)
    return FAILURE;
  return SUCCESS;
}

// Whether `e` is a negative INTEGER constant.
static bool known_negative(const zor_expr *e) {
  // False means "not known to be negative": a value that is not an INTEGER constant passes and is
  // left to run time. The copy keeps the constant of the tree intact.
  return e->type == EXPR_CONSTANT && e->ts.type == BT_INTEGER &&
         bi_is_negative(big_copy(e->value.integer));
}

// Whether the INTEGER constants `pos` + `len` exceed the bit size of kind.
static bool beyond_bit_size(const zor_expr *pos, const zor_expr *len, int kind) {
  // Anything not constant gives false, as nothing can be proved about it. The kind is validated in
  // the same condition, before its bit size is asked for below.
  if (pos->type != EXPR_CONSTANT || len->type != EXPR_CONSTANT || pos->ts.type != BT_INTEGER ||
      len->ts.type != BT_INTEGER || zor_validate_kind(BT_INTEGER, kind) < 0)
    return false;
  // The sum is formed in big integers and cannot overflow. The limit itself is allowed: for a kind
  // of 32 bits, position 30 with length 2 gives 32 and passes, and with length 3 gives 33 and is
  // refused.
  bignum end = bi_add(big_copy(pos->value.integer), big_copy(len->value.integer));
  return bi_compare(end, int_to_bi(zor_bit_size(kind))) > 0;
}

zor_try zor_check_mvbits(zor_expr *from, zor_expr *frompos, zor_expr *len, zor_expr *to,
                         zor_expr *topos) {
  // TO is written to, so it must be a definable variable, and it has to match FROM in type and
  // kind. The positions and the length may have any integer kind.
  if (type_check(from, 0, BT_INTEGER) == FAILURE || type_check(frompos, 1, BT_INTEGER) == FAILURE ||
      type_check(len, 2, BT_INTEGER) == FAILURE || variable_check(to, 3) == FAILURE ||
      same_type_check(to, 3, from, 0) == FAILURE || type_check(topos, 4, BT_INTEGER) == FAILURE)
    return FAILURE;
  // The negative values are refused before the field ends are computed, because a negative length
  // would lower the sum: position 40 and length -10 give 30 and would seem to fit in 32 bits.
  if (known_negative(frompos)) {
    zor_error("FROMPOS argument of MVBIT intrinsic at %L must be nonnegative", &frompos->where);
    return FAILURE;
  }
  if (known_negative(topos)) {
    zor_error("TOPOS argument of MVBIT intrinsic at %L must be nonnegative", &topos->where);
    return FAILURE;
  }
  if (known_negative(len)) {
    zor_error("LEN argument of MVBIT intrinsic at %L must be nonnegative", &len->where);
    return FAILURE;
  }
  // The bits read from FROM and the bits written to TO can start at different positions, so each
  // field is measured by itself with the same length.
  if (beyond_bit_size(frompos, len, from->ts.kind)) {
    zor_error("length of from-field in MVBITS at %L exceeds BIT_SIZE", &len->where);
    return FAILURE;
  }
  if (beyond_bit_size(topos, len, to->ts.kind)) {
    zor_error("length of to-field in MVBITS at %L exceeds BIT_SIZE", &len->where);
    return FAILURE;
  }
  return SUCCESS;
}

zor_try zor_check_random_number(zor_expr *harvest) {
  if (type_check(harvest, 0, BT_REAL) == FAILURE) return FAILURE;
  return variable_check(harvest, 0);
}

zor_try zor_check_random_seed(zor_expr *size, zor_expr *put, zor_expr *get) {
  int kind = zor_default_integer_kind(1);
  // One call either asks for the size, or sets, or reads the seed.
  zor_expr *second = size != nullptr && put != nullptr ? put
                     : get != nullptr && (size != nullptr || put != nullptr) ? get
                                                                             : nullptr;
  // `second` is an argument that may not accompany another present one: PUT when SIZE is given
  // too, else GET beside SIZE or PUT. With all three present PUT is reported. One argument or none
  // leaves it null, and the call is accepted.
  if (second != nullptr) {
    zor_error("Too many arguments in call to '%s' at %L", intrinsic_name(), &second->where);
    return FAILURE;
  }
  if (size != nullptr &&
      (scalar_check(size, 0) == FAILURE || type_check(size, 0, BT_INTEGER) == FAILURE ||
       variable_check(size, 0) == FAILURE || kind_value_check(size, 0, kind) == FAILURE))
    return FAILURE;
  // PUT is only read, so it may be an expression; SIZE and GET are written and go through
  // variable_check as well.
  if (put != nullptr &&
      (array_check(put, 1) == FAILURE || rank_check(put, 1, 1) == FAILURE ||
       type_check(put, 1, BT_INTEGER) == FAILURE || kind_value_check(put, 1, kind) == FAILURE))
    return FAILURE;
  if (get != nullptr &&
      (array_check(get, 2) == FAILURE || rank_check(get, 2, 1) == FAILURE ||
       type_check(get, 2, BT_INTEGER) == FAILURE || variable_check(get, 2) == FAILURE ||
       kind_value_check(get, 2, kind) == FAILURE))
    return FAILURE;
  return SUCCESS;
}

zor_try zor_check_system_clock(zor_expr *count, zor_expr *count_rate, zor_expr *count_max) {
  if (count != nullptr &&
      (scalar_check(count, 0) == FAILURE || type_check(count, 0, BT_INTEGER) == FAILURE))
    return FAILURE;
  // COUNT_RATE alone may also be REAL, so it cannot share the INTEGER test used for the other two.
  if (count_rate != nullptr) {
    if (scalar_check(count_rate, 1) == FAILURE) return FAILURE;
    if (count_rate->ts.type != BT_INTEGER && count_rate->ts.type != BT_REAL)
      return must_be(count_rate, 1, "REAL or INTEGER");
  }
  if (count_max != nullptr &&
      (scalar_check(count_max, 2) == FAILURE || type_check(count_max, 2, BT_INTEGER) == FAILURE))
    return FAILURE;
  return SUCCESS;
}

zor_try zor_check_move_alloc(zor_expr *from, zor_expr *to) {
  if (allocatable_array_check(from, 0) == FAILURE || allocatable_array_check(to, 1) == FAILURE ||
      same_type_check(to, 1, from, 0) == FAILURE)
    return FAILURE;
  // The allocation itself passes from one array to the other, so the ranks must agree exactly. The
  // test comes after both are known to be allocatable arrays of the same type and kind.
  if (to->rank != from->rank) return must_be(to, 1, "same rank as FROM parameter");
  return SUCCESS;
}

// ---------------------------------------------------------------------------
// Procedures of the intrinsic modules
// ---------------------------------------------------------------------------

zor_try zor_check_c_loc(zor_expr *x) {
  // For something that is not a variable the attributes stay empty, so variable_attr is called
  // just for designators. An element of a pointer array passes, since it counts as a target.
  var_attr a = is_variable(x) ? variable_attr(x) : var_attr{};
  if (!is_variable(x) || !(a.target || a.pointer)) return must_be(x, 0, "a TARGET or a POINTER");
  // This concerns a scalar character variable without any reference after it. Its length must be
  // the constant 1, so a length that is not known, which gives -1, is refused too. A substring or
  // an array element has a reference and skips the test.
  if (x->ts.type == BT_CHARACTER && x->rank == 0 && x->ref == nullptr && constant_length(x) != 1) {
    zor_error("C_LOC of character type at %L must be of length one.", &x->where);
    return FAILURE;
  }
  return SUCCESS;
}

zor_try zor_check_c_funloc(zor_expr *x) {
  // A procedure can show in three ways: by the type of the expression, by the kind of the
  // expression, or by the flavor of its symbol. One of them is enough.
  bool procedure = x->ts.type == BT_PROCEDURE || x->type == EXPR_PROCEDURE ||
                   (x->symbol != nullptr && x->symbol->attr.flavor == FL_PROCEDURE);
  if (procedure) return SUCCESS;
  return must_be(x, 0, "a procedure");
}

static bool c_pointer_type(const zor_expr *e) {
  return e->ts.type == BT_DERIVED && e->ts.derived != nullptr &&
         (e->ts.derived->attr.itype == ITYPE_C_PTR || e->ts.derived->attr.itype == ITYPE_C_FUNPTR);
}

zor_try zor_check_c_associated(zor_expr *c_ptr1, zor_expr *c_ptr2) {
  if (!c_pointer_type(c_ptr1)) return must_be(c_ptr1, 0, "of type C_PTR or C_FUNPTR");
  // The second pointer is optional, and each is accepted as C_PTR or C_FUNPTR on its own.
  if (c_ptr2 != nullptr && !c_pointer_type(c_ptr2))
    return must_be(c_ptr2, 1, "of type C_PTR or C_FUNPTR");
  return SUCCESS;
}

zor_try zor_check_c_f_pointer(zor_expr *cptr, zor_expr *fptr, zor_expr *shape) {
  if (scalar_check(cptr, 0) == FAILURE || check_internal_type(cptr, 0, ITYPE_C_PTR) == FAILURE)
    return FAILURE;
  if (!is_variable(fptr) || !variable_attr(fptr).pointer) return must_be(fptr, 1, "a POINTER");
  // The rank of FPTR decides whether SHAPE must be there: a scalar pointer has no bounds to set,
  // while an array pointer cannot get its extents from a C address.
  if (fptr->rank == 0) {
    if (shape == nullptr) return SUCCESS;
    zor_error("SHAPE argument of C_F_POINTER must not be present for scalar F_PTR at %L",
              &shape->where);
    return FAILURE;
  }
  if (shape == nullptr) {
    zor_error("SHAPE argument of C_F_POINTER is missing for array F_PTR at %L", &fptr->where);
    return FAILURE;
  }
  if (shape->rank != 1) {
    zor_error("SHAPE argument of C_F_POINTER at %L must be of rank one", &shape->where);
    return FAILURE;
  }
  if (type_check(shape, 2, BT_INTEGER) == FAILURE) return FAILURE;
  long n = known_size(shape);
  // SHAPE gives one extent for each dimension, so a pointer of rank 2 needs 2 elements. An unknown
  // size comes back as -1 and is not compared.
  if (n >= 0 && n != fptr->rank) {
    zor_error("Size of SHAPE argument of C_F_POINTER at %L must be the same as the rank of FPTR",
              &shape->where);
    return FAILURE;
  }
  return SUCCESS;
}

zor_try zor_check_c_f_procpointer(zor_expr *cptr, zor_expr *fptr) {
  if (scalar_check(cptr, 0) == FAILURE || check_internal_type(cptr, 0, ITYPE_C_FUNPTR) == FAILURE)
    return FAILURE;
  // A procedure pointer is a POINTER variable of type PROCEDURE (from a
  // PROCEDURE declaration, or a component), or a POINTER procedure.
  bool procedure = fptr->ts.type == BT_PROCEDURE ||
                   (fptr->symbol != nullptr && fptr->symbol->attr.flavor == FL_PROCEDURE);
  bool procpointer = is_variable(fptr) && fptr->symbol != nullptr && procedure &&
                     variable_attr(fptr).pointer;
  if (!procpointer) return must_be(fptr, 1, "a PROCEDURE POINTER");
  return SUCCESS;
}

zor_try zor_check_ieee_class(zor_expr *x) { return type_check(x, 0, BT_REAL); }
zor_try zor_check_ieee_is_nan(zor_expr *x) { return type_check(x, 0, BT_REAL); }
zor_try zor_check_ieee_is_finite(zor_expr *x) { return type_check(x, 0, BT_REAL); }
zor_try zor_check_ieee_is_negative(zor_expr *x) { return type_check(x, 0, BT_REAL); }
zor_try zor_check_ieee_is_normal(zor_expr *x) { return type_check(x, 0, BT_REAL); }

// The IEEE_SUPPORT_* inquiries with an optional X.
zor_try zor_check_ieee_support(zor_expr *x) {
  if (x == nullptr) return SUCCESS;
  return type_check(x, 0, BT_REAL);
}

zor_try zor_check_ieee_support_rounding(zor_expr *round, zor_expr *x) {
  // ROUND is position 0 and the optional X position 1, so X cannot go through
  // zor_check_ieee_support, which reports against position 0.
  if (check_internal_type(round, 0, ITYPE_IEEE_ROUND) == FAILURE) return FAILURE;
  if (x == nullptr) return SUCCESS;
  return type_check(x, 1, BT_REAL);
}

zor_try zor_check_ieee_value(zor_expr *x, zor_expr *cls) {
  if (type_check(x, 0, BT_REAL) == FAILURE) return FAILURE;
  if (cls->ts.type == BT_DERIVED && cls->ts.derived != nullptr &&
      cls->ts.derived->attr.itype == ITYPE_IEEE_CLASS)
    return SUCCESS;
  return must_be(cls, 1, "of type IEEE_CLASS");
}

// The IEEE procedures beyond the inquiries above: two REAL arguments
// (IEEE_COPY_SIGN, IEEE_NEXT_AFTER, IEEE_REM, IEEE_UNORDERED), a REAL X
// and an INTEGER I (IEEE_SCALB), the flag inquiries, the selection of a
// real kind, and the subroutines that get or set a flag, a mode or the
// status, whose outputs must be definable variables.
zor_try zor_check_ieee_real2(zor_expr *x, zor_expr *y) {
  // The two kinds are not compared. The name of the intrinsic serves as the text for the
  // conformance message.
  if (type_check(x, 0, BT_REAL) == FAILURE || type_check(y, 1, BT_REAL) == FAILURE)
    return FAILURE;
  return conformance(intrinsic_name(), x, y);
}

zor_try zor_check_ieee_scalb(zor_expr *x, zor_expr *i) {
  if (type_check(x, 0, BT_REAL) == FAILURE || type_check(i, 1, BT_INTEGER) == FAILURE)
    return FAILURE;
  return conformance(intrinsic_name(), x, i);
}

zor_try zor_check_ieee_support_flag(zor_expr *flag, zor_expr *x) {
  // The FLAG must be a scalar of the flag type before X is looked at; X is optional and may be of
  // any REAL kind.
  if (scalar_check(flag, 0) == FAILURE || check_internal_type(flag, 0, ITYPE_IEEE_FLAG) == FAILURE)
    return FAILURE;
  return x == nullptr ? SUCCESS : type_check(x, 1, BT_REAL);
}

// IEEE_SUPPORT_HALTING has only the FLAG.
zor_try zor_check_ieee_support_halting(zor_expr *flag) {
  return zor_check_ieee_support_flag(flag, nullptr);
}

zor_try zor_check_ieee_selected_real_kind(zor_expr *p, zor_expr *r) {
  return zor_check_selected_real_kind(p, r);
}

// A FLAG and a LOGICAL value (IEEE_GET_FLAG, IEEE_GET_HALTING_MODE with an
// output, IEEE_SET_FLAG, IEEE_SET_HALTING_MODE with an input).
static zor_try ieee_flag_value(zor_expr *flag, zor_expr *value, bool output) {
  if (check_internal_type(flag, 0, ITYPE_IEEE_FLAG) == FAILURE ||
      type_check(value, 1, BT_LOGICAL) == FAILURE)
    return FAILURE;
  // The forms with an output ask for more: one scalar FLAG and a VALUE that can be defined. The
  // forms that set something accept an array of flags, with a VALUE that is scalar or of the same
  // shape.
  if (output && (scalar_check(flag, 0) == FAILURE || variable_check(value, 1) == FAILURE))
    return FAILURE;
  return conformance(intrinsic_name(), flag, value);
}

zor_try zor_check_ieee_get_flag(zor_expr *flag, zor_expr *value) {
  return ieee_flag_value(flag, value, true);
}

zor_try zor_check_ieee_set_flag(zor_expr *flag, zor_expr *value) {
  return ieee_flag_value(flag, value, false);
}

// One scalar argument of an intrinsic type (IEEE_STATUS_TYPE for the
// status, IEEE_ROUND_TYPE for the rounding mode) or default LOGICAL (the
// underflow mode), a definable variable when it is an output.
static zor_try ieee_mode(zor_expr *e, internal_type itype, bool output) {
  if (scalar_check(e, 0) == FAILURE) return FAILURE;
  // ITYPE_NONE stands for the LOGICAL case and must not reach check_internal_type, which ends with
  // an internal error on it. This is how the underflow mode shares the routine with the status and
  // the rounding mode.
  if (itype != ITYPE_NONE ? check_internal_type(e, 0, itype) == FAILURE
                          : type_check(e, 0, BT_LOGICAL) == FAILURE)
    return FAILURE;
  // The subroutines that get a mode write to the argument and need a variable; those that set one
  // only read it, so an expression will do.
  return output ? variable_check(e, 0) : SUCCESS;
}

zor_try zor_check_ieee_get_status(zor_expr *e) { return ieee_mode(e, ITYPE_IEEE_STATUS, true); }
zor_try zor_check_ieee_set_status(zor_expr *e) { return ieee_mode(e, ITYPE_IEEE_STATUS, false); }
zor_try zor_check_ieee_get_rounding_mode(zor_expr *e) {
  return ieee_mode(e, ITYPE_IEEE_ROUND, true);
}
zor_try zor_check_ieee_set_rounding_mode(zor_expr *e) {
  return ieee_mode(e, ITYPE_IEEE_ROUND, false);
}
zor_try zor_check_ieee_get_underflow_mode(zor_expr *e) { return ieee_mode(e, ITYPE_NONE, true); }
zor_try zor_check_ieee_set_underflow_mode(zor_expr *e) { return ieee_mode(e, ITYPE_NONE, false); }
