// Arrays: array and coarray specifications, array and coarray references,
// array constructors with implied DO loops, the expansion of constructors
// into flat element lists, element extraction, the type check of
// constructor elements, sizes, shapes and the conformance of two operands.
//
// Expansion walks a constructor and applies a work function to every scalar
// element it produces, with the variables of the implied DOs being expanded
// on a stack that the simplifier consults.  Every walk runs under an
// element budget (ZOR_MAX_EXPANSION), so a constructor that would produce
// billions of elements is left unexpanded, and sizes are counted from trip
// counts rather than by producing elements.

#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "arith/arith.h"
#include "intrinsics/intrinsics.h"
#include "parse/parse.h"
#include "resolve/resolve.h"
#include "tree/tree.h"

// ---------------------------------------------------------------------------
// Array specifications
// ---------------------------------------------------------------------------

// One dimension of an array specification, stored as the last dimension of
// `as`: its kind, or AS_UNKNOWN after a pending error.
static array_type match_array_element_spec(zor_array_spec *as) {
  // The caller has already counted this dimension in as->rank, so rank - 1 is the slot to fill.
  // Both slots start out null, and a bound that stays null means it was not written.
  zor_expr **lower = &as->lower[as->rank - 1];
  zor_expr **upper = &as->upper[as->rank - 1];

  // The leading '*' and ':' are tried before an expression because neither can start one. A lone
  // '*' gets lower bound 1 and no upper bound; a lone ':' leaves both bounds null.
  if (zor_match_char('*') == MATCH_YES) {
    *lower = zor_int_expr(1);
    return AS_ASSUMED_SIZE;
  }
  if (zor_match_char(':') == MATCH_YES) return AS_DEFERRED;

  // The first expression is read into the upper slot because "(5)" gives just an upper bound. If a
  // ':' follows, it turns out to have been the lower bound and is moved over, leaving the upper
  // slot null for what comes next.
  match m = zor_match_expr(upper);
  if (m == MATCH_NO) {
    zor_error("Expected expression in array specification at %C");
    return AS_UNKNOWN;
  }
  if (m == MATCH_ERROR) return AS_UNKNOWN;
  if (zor_match_char(':') != MATCH_YES) {
    *lower = zor_int_expr(1);
    return AS_EXPLICIT;
  }
  *lower = *upper;
  *upper = nullptr;
  // After "lower:" three endings are possible: "2:*" is assumed size, "2:" with nothing behind it
  // is assumed shape, and "2:9" is explicit. MATCH_NO is therefore a valid outcome here, unlike
  // for the first expression.
  if (zor_match_char('*') == MATCH_YES) return AS_ASSUMED_SIZE;
  m = zor_match_expr(upper);
  if (m == MATCH_ERROR) return AS_UNKNOWN;
  if (m == MATCH_NO) return AS_ASSUMED_SHAPE;
  return AS_EXPLICIT;
}

// Reads a parenthesised list one dimension at a time and merges the kind of each dimension into
// the kind of the whole array. Returns MATCH_NO without consuming anything when there is no '('.
// Once the parenthesis is read, every problem is a MATCH_ERROR.
match zor_match_array_spec(zor_array_spec **asp) {
  *asp = nullptr;
  if (zor_match_char('(') != MATCH_YES) return MATCH_NO;
  // The loop below starts from rank 0 and null bounds without setting them, so it counts on
  // zor_getmem returning zeroed memory.
  auto *as = static_cast<zor_array_spec *>(zor_getmem(sizeof(zor_array_spec)));

  for (;;) {
    if (as->rank >= ZOR_MAX_DIMENSIONS) {
      zor_error("Array specification at %C has more than 7 dimensions");
      goto cleanup;
    }
    // Counted before the bounds are read, so that the cleanup, which frees as many dimensions as
    // rank says, also reaches a dimension that failed halfway.
    as->rank++;
    array_type t = match_array_element_spec(as);
    if (t == AS_UNKNOWN) goto cleanup;
    // The first dimension sets the kind and later ones may refine it. "(3,*)" starts explicit and
    // becomes assumed size; "(:,2:)" starts deferred and becomes assumed shape. Combinations not
    // listed in the switch are errors, for example "(3,:)".
    if (as->rank == 1) {
      as->type = t;
    } else {
      switch (as->type) {
      case AS_EXPLICIT:
        if (t == AS_ASSUMED_SIZE) {
          as->type = AS_ASSUMED_SIZE;
        } else if (t != AS_EXPLICIT) {
          zor_error("Bad array specification for an explicitly shaped array at %C");
          goto cleanup;
        }
        break;
      // A bare ':' reads as deferred on its own, but next to an assumed-shape dimension it belongs
      // to the same kind, so the array's kind stays as it is.
      case AS_ASSUMED_SHAPE:
        if (t != AS_ASSUMED_SHAPE && t != AS_DEFERRED) {
          zor_error("Bad array specification for assumed shape array at %C");
          goto cleanup;
        }
        break;
      case AS_DEFERRED:
        if (t == AS_ASSUMED_SHAPE) {
          as->type = AS_ASSUMED_SHAPE;
        } else if (t != AS_DEFERRED) {
          zor_error("Bad specification for deferred shape array at %C");
          goto cleanup;
        }
        break;
      default:
        zor_error("Bad specification for assumed size array at %C");
        goto cleanup;
      }
    }
    if (zor_match_char(')') == MATCH_YES) break;
    if (zor_match_char(',') != MATCH_YES) {
      zor_error("Expected another dimension in array declaration at %C");
      goto cleanup;
    }
    // Another dimension is about to follow, and a '*' may stand just in the last one, so "(*,3)"
    // is stopped here before the next dimension is read.
    if (as->type == AS_ASSUMED_SIZE) {
      zor_error("Bad specification for assumed size array at %C");
      goto cleanup;
    }
  }

  // In an assumed-shape array a bare ':' has no lower bound yet, because it was read as deferred.
  // It gets the default of 1, so "(2:,:)" ends with lower bounds 2 and 1. A wholly deferred array
  // keeps its null bounds.
  if (as->type == AS_ASSUMED_SHAPE)
    for (int i = 0; i < as->rank; i++)
      if (as->lower[i] == nullptr) as->lower[i] = zor_int_expr(1);

  *asp = as;
  // The specification has already been stored in *asp at this point, so a failed simplification
  // returns MATCH_ERROR with *asp set, whereas the cleanup path leaves it null.
  for (int i = 0; i < as->rank; i++)
    if (zor_simplify_expr(as->lower[i]) == FAILURE || zor_simplify_expr(as->upper[i]) == FAILURE)
      return MATCH_ERROR;
  return MATCH_YES;

cleanup:
  zor_free_array_spec(as);
  return MATCH_ERROR;
}

// Two forms are told apart by the first character. "[:,:]" is deferred and holds nothing but
// colons; the other form lists bounds and has to end in '*'. Bounds are stored as in an array
// specification, with a null upper bound standing for '*' or ':'.
match zor_match_coarray_spec(zor_coarray_spec **casp) {
  *casp = nullptr;
  if (zor_match_char('[') != MATCH_YES) return MATCH_NO;
  auto *cas = static_cast<zor_coarray_spec *>(zor_getmem(sizeof(zor_coarray_spec)));

  if (zor_match_char(':') == MATCH_YES) {
    cas->type = CAS_DEFERRED;
    cas->rank = 1;
    // One colon is already consumed and counted, so each round expects either the closing bracket
    // or ",:". The limit is tested before rank is raised, which keeps rank within the arrays that
    // the free routine walks.
    for (;;) {
      if (zor_match_char(']') == MATCH_YES) break;
      if (zor_match_char(',') != MATCH_YES || zor_match_char(':') != MATCH_YES) {
        zor_error("Syntax error in deferred coarray specification at %C");
        goto cleanup;
      }
      if (cas->rank >= ZOR_MAX_DIMENSIONS) {
        zor_error("Too many dimensions in coarray specification at %C");
        goto cleanup;
      }
      cas->rank++;
    }
    *casp = cas;
    return MATCH_YES;
  }

  cas->type = CAS_ASSUMED;
  for (;;) {
    if (cas->rank >= ZOR_MAX_DIMENSIONS) {
      zor_error("Too many dimensions in coarray specification at %C");
      goto cleanup;
    }
    // The slot is claimed before anything is read into it, so the cleanup also frees a bound read
    // just before an error.
    int i = cas->rank++;
    // Set once a '*' has been read. Nothing but ']' may follow it, so a comma after it is refused
    // further down.
    bool ends = false;
    if (zor_match_char('*') == MATCH_YES) {
      cas->lower[i] = zor_int_expr(1);
      ends = true;
    } else {
      match m = zor_match_expr(&cas->upper[i]);
      if (m == MATCH_ERROR) goto cleanup;
      if (m == MATCH_NO) {
        zor_error("Syntax error in coarray specification at %C");
        goto cleanup;
      }
      // The expression just read was a lower bound: "[2:5,*]" first puts 2 in the upper slot, then
      // moves it down and reads 5. Clearing the upper slot keeps one expression from being owned
      // twice if the cleanup runs.
      if (zor_match_char(':') == MATCH_YES) {
        cas->lower[i] = cas->upper[i];
        cas->upper[i] = nullptr;
        if (zor_match_char('*') == MATCH_YES) {
          ends = true;
        } else {
          m = zor_match_expr(&cas->upper[i]);
          if (m == MATCH_ERROR) goto cleanup;
          if (m == MATCH_NO) {
            zor_error("Syntax error in coarray specification at %C");
            goto cleanup;
          }
        }
      } else {
        cas->lower[i] = zor_int_expr(1);
      }
    }
    if (zor_match_char(']') == MATCH_YES) break;
    if (ends || zor_match_char(',') != MATCH_YES) {
      zor_error("Syntax error in coarray specification at %C");
      goto cleanup;
    }
  }
  // The upper bound stays null just for a '*', so a non-null one in the last dimension means that
  // the list ended without it, as in "[2,3]".
  if (cas->upper[cas->rank - 1] != nullptr) {
    zor_error("Coarray specification at %C must be assumed-size");
    goto cleanup;
  }
  *casp = cas;
  return MATCH_YES;

cleanup:
  zor_free_coarray_spec(cas);
  return MATCH_ERROR;
}

// The structure copy brings over rank and kind but also the source's bound pointers. The loop then
// replaces these with copies, so that freeing one specification leaves the other intact.
zor_array_spec *zor_copy_array_spec(zor_array_spec *src) {
  if (src == nullptr) return nullptr;
  auto *as = static_cast<zor_array_spec *>(zor_getmem(sizeof(zor_array_spec)));
  *as = *src;
  for (int i = 0; i < as->rank && i < ZOR_MAX_DIMENSIONS; i++) {
    as->lower[i] = zor_copy_expr(src->lower[i]);
    as->upper[i] = zor_copy_expr(src->upper[i]);
  }
  return as;
}

zor_coarray_spec *zor_copy_coarray_spec(zor_coarray_spec *src) {
  if (src == nullptr) return nullptr;
  auto *cas = static_cast<zor_coarray_spec *>(zor_getmem(sizeof(zor_coarray_spec)));
  *cas = *src;
  for (int i = 0; i < cas->rank && i < ZOR_MAX_DIMENSIONS; i++) {
    cas->lower[i] = zor_copy_expr(src->lower[i]);
    cas->upper[i] = zor_copy_expr(src->upper[i]);
  }
  return cas;
}

// Frees the bounds of the counted dimensions and then the structure itself. It also serves
// half-built specifications, which is why the matcher counts a dimension before reading it.
void zor_free_array_spec(zor_array_spec *as) {
  if (as == nullptr) return;
  for (int i = 0; i < as->rank && i < ZOR_MAX_DIMENSIONS; i++) {
    zor_free_expr(as->lower[i]);
    zor_free_expr(as->upper[i]);
  }
  zor_free(as);
}

void zor_free_coarray_spec(zor_coarray_spec *cas) {
  if (cas == nullptr) return;
  for (int i = 0; i < cas->rank && i < ZOR_MAX_DIMENSIONS; i++) {
    zor_free_expr(cas->lower[i]);
    zor_free_expr(cas->upper[i]);
  }
  zor_free(cas);
}

// On success the symbol takes over the pointer itself, not a copy, so the caller must not free it
// afterwards. When the dimension attribute is refused, sym->as is not changed and the
// specification stays with the caller. A null specification is accepted and changes nothing.
zor_try zor_set_array_spec(zor_symbol *sym, zor_array_spec *as, zor_locus *where) {
  if (as == nullptr) return SUCCESS;
  if (zor_add_dimension(&sym->attr, sym->name, where) == FAILURE) return FAILURE;
  sym->as = as;
  return SUCCESS;
}

// Whether `e` is an INTEGER constant.
static bool integer_constant(const zor_expr *e) {
  return e != nullptr && e->type == EXPR_CONSTANT && e->ts.type == BT_INTEGER;
}

// Returns 1 for equal and 0 for different. Bounds are compared one by one, not sizes, so (1:4) and
// (2:5) differ although both hold four elements. For kinds other than explicit shape, equal rank
// and kind are enough.
int zor_compare_array_spec(zor_array_spec *a, zor_array_spec *b) {
  if (a == nullptr && b == nullptr) return 1;
  if (a == nullptr || b == nullptr) return 0;
  if (a->rank != b->rank || a->type != b->type) return 0;
  if (a->type != AS_EXPLICIT) return 1;
  for (int i = 0; i < a->rank; i++) {
    zor_expr *bounds[4] = {a->lower[i], a->upper[i], b->lower[i], b->upper[i]};
    // An explicit-shape comparison requires that every bound has already been reduced to an
    // INTEGER constant. Anything else is treated as an internal error, so callers must have
    // simplified the bounds first.
    for (zor_expr *x : bounds)
      if (!integer_constant(x)) zor_internal_error("zor_compare_array_spec(): Array spec clobbered");
    // The bi_ routines use up the numbers passed to them. A value that is still needed, such as a
    // bound inside the tree, is therefore passed through big_copy, here and in the rest of the
    // code.
    if (bi_compare(big_copy(a->lower[i]->value.integer), big_copy(b->lower[i]->value.integer)) != 0 ||
        bi_compare(big_copy(a->upper[i]->value.integer), big_copy(b->upper[i]->value.integer)) != 0)
      return 0;
  }
  return 1;
}

// An omitted bound does not count as non-constant, so a deferred specification passes. The first
// offending bound ends the search and is the one reported, and then just when `report` is set.
int zor_constant_array_spec(zor_array_spec *as, int report) {
  if (as == nullptr) return 1;
  for (int i = 0; i < as->rank; i++) {
    zor_expr *bounds[2] = {as->lower[i], as->upper[i]};
    for (zor_expr *x : bounds) {
      if (x == nullptr || x->type == EXPR_CONSTANT) continue;
      if (report) zor_error("Array bound at %L must be constant", &x->where);
      return 0;
    }
  }
  return 1;
}

zor_try zor_simplify_array_spec(zor_array_spec *as) {
  if (as == nullptr) return SUCCESS;
  for (int i = 0; i < as->rank; i++)
    if (zor_simplify_init_expr(as->lower[i]) == FAILURE ||
        zor_simplify_init_expr(as->upper[i]) == FAILURE)
      return FAILURE;
  return SUCCESS;
}

zor_try zor_resolve_array_spec(zor_array_spec *as) {
  if (as == nullptr) return SUCCESS;
  for (int i = 0; i < as->rank; i++) {
    zor_expr *bounds[2] = {as->lower[i], as->upper[i]};
    for (zor_expr *b : bounds) {
      if (b == nullptr) continue;
      // The order matters: an expression has to be resolved before it can be judged as a
      // specification expression, and it is simplified last, once it has been accepted.
      if (zor_resolve_expr(b) == FAILURE || zor_specification_expr(b) == FAILURE ||
          zor_simplify_spec_expr(b) == FAILURE)
        return FAILURE;
    }
  }
  return SUCCESS;
}

// ---------------------------------------------------------------------------
// Array and coarray references
// ---------------------------------------------------------------------------

// The subscript kind a lone subscript expression suggests before
// resolution.
static zor_dimen_type initial_dimen_type(zor_expr *e) {
  // This is a guess made while parsing, before types and ranks are settled. It works down an
  // operator tree and combines the answers of the operands.
  if (e == nullptr) return DIMEN_ELEMENT;
  switch (e->type) {
  case EXPR_ARRAY:
    return DIMEN_VECTOR;
  case EXPR_VARIABLE:
    // A negative rank means that the rank is not known yet, so no choice is made between one
    // element and a vector subscript.
    if (e->rank < 0) return DIMEN_UNKNOWN;
    return e->rank > 0 ? DIMEN_VECTOR : DIMEN_ELEMENT;
  case EXPR_FUNCTION:
    return DIMEN_UNKNOWN;
  case EXPR_OP: {
    zor_dimen_type a = initial_dimen_type(e->value.op.op1);
    if (e->value.op.op2 == nullptr) return a;
    zor_dimen_type b = initial_dimen_type(e->value.op.op2);
    // A vector operand decides the result whatever the other operand is, so it is tested first.
    // For "v + f(1)" with v an array the answer is a vector, even though the function alone would
    // be unknown.
    if (a == DIMEN_VECTOR || b == DIMEN_VECTOR) return DIMEN_VECTOR;
    if (a == DIMEN_UNKNOWN || b == DIMEN_UNKNOWN) return DIMEN_UNKNOWN;
    return DIMEN_ELEMENT;
  }
  default:
    return DIMEN_ELEMENT;
  }
}

// One subscript expression: an initialisation expression when `init` is set.
static match match_subscript_expr(zor_expr **result, int init) {
  return init ? zor_match_init_expr(result) : zor_match_expr(result);
}

// expr | [start] : [end] [: stride], stored as subscript ar->dimen.
static match match_subscript(zor_array_ref *ar, int init) {
  // Handles the shapes "e", "e:e", "e:e:e" and those with start or end left out. In "2:10:3" the
  // start is 2, the first ':' makes it a range, 10 becomes the end and the second ':' leads to the
  // stride 3.
  int i = ar->dimen;
  zor_gobble_whitespace();
  ar->where[i] = zor_current_locus;
  match m;
  if (zor_match_char(':') != MATCH_YES) {
    m = match_subscript_expr(&ar->start[i], init);
    if (m == MATCH_NO) {
      zor_error("Expected array subscript at %C");
      return MATCH_ERROR;
    }
    if (m == MATCH_ERROR) return m;
    // No colon after the expression means a lone subscript, whose kind is guessed from the
    // expression itself.
    if (zor_match_char(':') != MATCH_YES) {
      ar->dimen_type[i] = initial_dimen_type(ar->start[i]);
      return MATCH_YES;
    }
  }
  ar->dimen_type[i] = DIMEN_RANGE;
  // A second colon straight after the first, as in "::2", skips the end. Otherwise an end is
  // tried, and finding none is fine, as in "2:", which leaves ar->end null for the array's own
  // bound to fill in later.
  if (zor_match_char(':') != MATCH_YES) {
    m = match_subscript_expr(&ar->end[i], init);
    if (m == MATCH_ERROR) return m;
    if (zor_match_char(':') != MATCH_YES) return MATCH_YES;
  }
  // A stride must be present once its colon has been read, so here MATCH_NO becomes an error.
  m = match_subscript_expr(&ar->stride[i], init);
  if (m == MATCH_NO) {
    zor_error("Expected array subscript stride at %C");
    return MATCH_ERROR;
  }
  return m;
}

// Frees the subscripts of `ar` and clears it.
static void clear_array_ref(zor_array_ref *ar) {
  // All slots are visited, not just the counted ones, because a subscript that failed halfway is
  // not yet reflected in a reliable count. The final clearing leaves null pointers, so clearing
  // the same reference again does no harm.
  for (int i = 0; i < ZOR_MAX_DIMENSIONS; i++) {
    zor_free_expr(ar->start[i]);
    zor_free_expr(ar->end[i]);
    zor_free_expr(ar->stride[i]);
  }
  memset(static_cast<void *>(ar), 0, sizeof *ar);
}

// Fills a reference supplied by the caller. With no '(' it succeeds and describes the whole array,
// with dimen left at 0, so callers get MATCH_YES for a bare name too. After an error the reference
// is empty again.
match zor_match_array_ref(zor_array_ref *ar, int init) {
  // Old contents are overwritten, not freed, so a reference that still owns subscripts must be
  // emptied by the caller first. The null pointers also let clear_array_ref run at any later
  // point.
  memset(static_cast<void *>(ar), 0, sizeof *ar);
  if (zor_match_char('(') != MATCH_YES) {
    ar->type = AR_FULL;
    return MATCH_YES;
  }
  for (;;) {
    if (ar->dimen >= ZOR_MAX_DIMENSIONS) {
      zor_error("Array reference at %C cannot have more than 7 dimensions");
      clear_array_ref(ar);
      return MATCH_ERROR;
    }
    match m = match_subscript(ar, init);
    ar->dimen++;
    if (m != MATCH_YES) {
      clear_array_ref(ar);
      return MATCH_ERROR;
    }
    if (zor_match_char(')') == MATCH_YES) break;
    if (zor_match_char(',') != MATCH_YES) {
      zor_error("Invalid form of array reference at %C");
      clear_array_ref(ar);
      return MATCH_ERROR;
    }
  }
  // One range or vector subscript makes the whole reference a section, whatever the others are:
  // "a(f(1),2:3)" is a section even though the first subscript is still unknown. Without one, a
  // single unknown subscript leaves the whole reference undecided until resolution.
  bool section = false, unknown = false;
  for (int i = 0; i < ar->dimen; i++) {
    if (ar->dimen_type[i] == DIMEN_RANGE || ar->dimen_type[i] == DIMEN_VECTOR) section = true;
    if (ar->dimen_type[i] == DIMEN_UNKNOWN) unknown = true;
  }
  ar->type = section ? AR_SECTION : unknown ? AR_UNKNOWN : AR_ELEMENT;
  return MATCH_YES;
}

// An absent '[' gives MATCH_NO, while "[]" is accepted with no subscripts. Unlike an array
// reference, the subscripts are plain expressions, so a ':' is not accepted.
match zor_match_coarray_ref(zor_coarray_ref *car) {
  memset(static_cast<void *>(car), 0, sizeof *car);
  if (zor_match_char('[') != MATCH_YES) return MATCH_NO;
  if (zor_match_char(']') == MATCH_YES) return MATCH_YES;
  for (;;) {
    if (car->dimen >= ZOR_MAX_DIMENSIONS) {
      zor_error("Too many dimensions in coarray reference at %C");
      goto cleanup;
    }
    {
      match m = zor_match_expr(&car->element[car->dimen]);
      if (m == MATCH_ERROR) goto cleanup;
      if (m == MATCH_NO) {
        zor_error("Syntax error in coarray reference at %C");
        goto cleanup;
      }
    }
    car->dimen++;
    if (zor_match_char(']') == MATCH_YES) return MATCH_YES;
    if (zor_match_char(',') != MATCH_YES) {
      zor_error("Syntax error in coarray reference at %C");
      goto cleanup;
    }
  }
cleanup:
  // The failing subscript is not counted in dimen yet, so the whole element array is freed and
  // nulled. The caller then sees an empty reference.
  for (zor_expr *&e : car->element) {
    zor_free_expr(e);
    e = nullptr;
  }
  car->dimen = 0;
  return MATCH_ERROR;
}

// Frees the subscripts and also the structure. It is therefore meant for a reference allocated by
// itself, while clear_array_ref serves one embedded in something else.
void zor_free_array_ref(zor_array_ref *ar) {
  if (ar == nullptr) return;
  for (int i = 0; i < ZOR_MAX_DIMENSIONS; i++) {
    zor_free_expr(ar->start[i]);
    zor_free_expr(ar->end[i]);
    zor_free_expr(ar->stride[i]);
  }
  zor_free(ar);
}

// Finds the full or section reference of a variable and the specification it applies to. `spec`
// follows the part of the name reached so far. In "a(3)%b(:)" it starts as a's, is dropped at the
// element reference, becomes b's at the component, and is returned with the section.
void zor_find_array_ref(zor_expr *e, zor_array_ref **ar, zor_array_spec **as) {
  zor_array_spec *spec = e->symbol != nullptr ? e->symbol->as : nullptr;
  for (zor_ref *r = e->ref; r != nullptr; r = r->next) {
    switch (r->type) {
    case REF_ARRAY:
      if (r->u.ar.type == AR_FULL || r->u.ar.type == AR_SECTION) {
        *ar = &r->u.ar;
        *as = spec;
        return;
      }
      spec = nullptr;
      break;
    case REF_COMPONENT:
      spec = r->u.c.component != nullptr ? r->u.c.component->as : nullptr;
      break;
    case REF_COARRAY:
      break;
    case REF_SUBSTRING:
      zor_internal_error("zor_find_array_ref(): No ref found");
    }
  }
  // Running out of references is an internal error and not a "not found" result, so callers must
  // first make sure that a full or section reference exists, as zor_array_size does.
  zor_internal_error("zor_find_array_ref(): No ref found");
}

// ---------------------------------------------------------------------------
// Constructors: building, copying, freeing
// ---------------------------------------------------------------------------

zor_expr *zor_start_constructor(const zor_typespec *ts, const zor_locus *where) {
  zor_expr *e = zor_get_expr();
  e->type = EXPR_ARRAY;
  e->rank = 1;
  // With no type given, the expression keeps the type of a fresh node. zor_append_constructor
  // takes BT_UNKNOWN to mean that elements of any type may be added.
  if (ts != nullptr) e->ts = *ts;
  e->where = where != nullptr ? *where : zor_current_locus;
  return e;
}

// Adds an element at the end, and the array takes ownership of it. The element has to match the
// type and kind of a typed array exactly, since nothing is converted here. The list is walked to
// its end on each call, so building a long array this way takes quadratic time.
void zor_append_constructor(zor_expr *array, zor_expr *element) {
  if (array->ts.type != BT_UNKNOWN &&
      (element->ts.type != array->ts.type || element->ts.kind != array->ts.kind))
    zor_internal_error("zor_append_constructor(): New node has wrong kind");
  // A packed array keeps its values outside the linked list, so it is turned back into a list
  // before a node can be linked on.
  zor_unpack_constructor(array);
  auto *c = static_cast<zor_constructor *>(zor_getmem(sizeof(zor_constructor)));
  c->expr = element;
  c->where = element->where;
  zor_constructor **tail = &array->value.constructor.c;
  while (*tail != nullptr) tail = &(*tail)->next;
  *tail = c;
}

static zor_iterator *copy_iterator(zor_iterator *src) {
  if (src == nullptr) return nullptr;
  auto *it = static_cast<zor_iterator *>(zor_getmem(sizeof(zor_iterator)));
  it->var = zor_copy_expr(src->var);
  it->start = zor_copy_expr(src->start);
  it->end = zor_copy_expr(src->end);
  it->step = zor_copy_expr(src->step);
  return it;
}

zor_constructor *zor_copy_constructor(zor_constructor *c) {
  // `tail` points at the link to be filled next, so the first node needs no special case and an
  // empty source gives an empty copy.
  zor_constructor *head = nullptr, **tail = &head;
  for (; c != nullptr; c = c->next) {
    auto *n = static_cast<zor_constructor *>(zor_getmem(sizeof(zor_constructor)));
    n->expr = zor_copy_expr(c->expr);
    n->iterator = copy_iterator(c->iterator);
    n->where = c->where;
    *tail = n;
    tail = &n->next;
  }
  return head;
}

static void release_element_cache(const zor_constructor *head);

void zor_free_constructor(zor_constructor *c) {
  // Must come before the nodes go: the element cache holds bare pointers into this list, and a
  // later list could be placed at the same address and be mistaken for it.
  release_element_cache(c);
  while (c != nullptr) {
    zor_constructor *next = c->next;
    zor_free_expr(c->expr);
    if (c->iterator != nullptr) zor_free_iterator(c->iterator, 1);
    zor_free(c);
    c = next;
  }
}

// ---------------------------------------------------------------------------
// Constructors: matching
// ---------------------------------------------------------------------------

static match match_array_cons_element(zor_constructor **result);

// Appends `c` to the list at *tail and advances the tail.
static void link_element(zor_constructor ***tail, zor_constructor *c) {
  **tail = c;
  *tail = &c->next;
}

// The implied-DO variable of a nested list inside `list` that is `sym`, or
// none.
static zor_constructor *find_nested_iterator(zor_constructor *list, zor_symbol *sym) {
  // Searches depth first through nested constructors, because a variable may not be reused at any
  // depth: in "((i, i=1,2), i=1,3)" the inner loop is found when the outer iterator is checked.
  for (zor_constructor *c = list; c != nullptr; c = c->next) {
    if (c->iterator != nullptr && c->iterator->var != nullptr && c->iterator->var->symbol == sym)
      return c;
    if (c->expr != nullptr && c->expr->type == EXPR_ARRAY) {
      zor_constructor *inner = find_nested_iterator(c->expr->value.constructor.c, sym);
      if (inner != nullptr) return inner;
    }
  }
  return nullptr;
}

// ( element , { element , } iterator )
static match match_array_list(zor_constructor **result) {
  // A '(' can also open an ordinary expression, such as "(x)+1" or the complex constant "(1.0,
  // 2.0)". The text is read as a list first; if no iterator turns up, everything is freed, the
  // position is put back and MATCH_NO lets the caller read it as an expression.
  zor_locus old_loc = zor_current_locus;
  if (zor_match_char('(') != MATCH_YES) return MATCH_NO;
  zor_locus where = zor_current_locus;
  // Every way out below this point calls zor_leave_expr once, which keeps the two calls paired.
  zor_enter_expr();

  zor_constructor *head = nullptr, **tail = &head;
  zor_iterator iter{};
  int n = 0;
  match m = match_array_cons_element(tail);
  if (m == MATCH_ERROR) goto cleanup;
  if (m == MATCH_NO) goto no_list;
  tail = &(*tail)->next;
  n = 1;
  // An implied DO needs a comma between its last element and the iterator, so "(x)" is given up
  // here and left to the expression matcher.
  if (zor_match_char(',') != MATCH_YES) goto no_list;

  for (;;) {
    // The iterator is tried before an element at each position, since the variable name in "i = 1,
    // 10" could otherwise be taken for one more element.
    m = zor_match_iterator(&iter);
    if (m == MATCH_YES) break;
    if (m == MATCH_ERROR) goto cleanup;
    m = match_array_cons_element(tail);
    if (m == MATCH_ERROR) goto cleanup;
    if (m == MATCH_NO) {
      // With up to three elements read, the text may still be an expression, so the attempt is
      // withdrawn quietly. With more than three it is treated as a faulty list and the error is
      // reported at this place.
      if (n > 3) goto syntax;
      goto no_list;
    }
    tail = &(*tail)->next;
    n++;
    if (zor_match_char(',') != MATCH_YES) {
      if (n > 3) goto syntax;
      goto no_list;
    }
  }
  if (zor_match_char(')') != MATCH_YES) goto syntax;

  {
    zor_symbol *sym = iter.var->symbol;
    zor_constructor *nested = find_nested_iterator(head, sym);
    if (nested != nullptr) {
      zor_error("DO-iterator '%s' at %L is inside iterator of the same name", sym->name,
                &nested->iterator->var->where);
      goto cleanup_iter;
    }
    // The variable often has no declared type yet at this stage. The implicit type for its name is
    // then used for the check, and the symbol itself is not given a type here.
    bt type = sym->ts.type != BT_UNKNOWN ? sym->ts.type : zor_get_default_type(sym, nullptr)->type;
    if (type != BT_INTEGER) {
      zor_error("Iterator variable '%s' at %L must be of type INTEGER", sym->name,
                &iter.var->where);
      goto cleanup_iter;
    }
    if (sym->attr.flavor != FL_VARIABLE && sym->attr.flavor != FL_UNKNOWN) {
      zor_error("Iterator variable '%s' at %L must be a VARIABLE", sym->name, &iter.var->where);
      goto cleanup_iter;
    }
    sym->attr.st_construct = 1;

    // The elements are wrapped in one array expression, which becomes the body of a single
    // constructor element carrying the iterator. The walks below rely on this shape: one node is
    // one loop, and its expression is the list repeated for each trip.
    zor_expr *list = zor_get_expr();
    list->type = EXPR_ARRAY;
    list->rank = 1;
    list->where = where;
    list->value.constructor.c = head;
    auto *c = static_cast<zor_constructor *>(zor_getmem(sizeof(zor_constructor)));
    c->expr = list;
    c->where = where;
    // The iterator's contents move from the local variable into the heap copy, which owns its
    // expressions from here on. Past this point there is no jump to the cleanup labels, so they
    // are not freed twice.
    c->iterator = static_cast<zor_iterator *>(zor_getmem(sizeof(zor_iterator)));
    *c->iterator = iter;
    *result = c;
    zor_leave_expr();
    return MATCH_YES;
  }

syntax:
  // The iterator is still empty unless it matched and the closing
  // parenthesis is missing: either way freeing it is right.
  zor_error("Syntax error in array constructor at %C");
cleanup_iter:
  // The flag 0 frees the expressions but not the structure, which lives on the stack here;
  // zor_free_constructor passes 1 for iterators on the heap.
  zor_free_iterator(&iter, 0);
cleanup:
  zor_free_constructor(head);
  zor_current_locus = old_loc;
  zor_leave_expr();
  return MATCH_ERROR;
no_list:
  zor_free_constructor(head);
  zor_current_locus = old_loc;
  zor_leave_expr();
  return MATCH_NO;
}

// An implied-DO list or an expression, as one new constructor element
// stored in *result.
static match match_array_cons_element(zor_constructor **result) {
  // The list form is tried first, and this function and match_array_list call each other for
  // nested loops. *result is written just on success, so a caller's null tail link stays null
  // after a failure.
  match m = match_array_list(result);
  if (m != MATCH_NO) return m;
  zor_gobble_whitespace();
  zor_locus where = zor_current_locus;
  zor_expr *e;
  m = zor_match_expr(&e);
  if (m != MATCH_YES) return m;
  auto *c = static_cast<zor_constructor *>(zor_getmem(sizeof(zor_constructor)));
  c->expr = e;
  c->where = where;
  *result = c;
  return MATCH_YES;
}

// The positions, in the statement being read, at which a constructor's
// leading type ("[ real :: ...") was tried and not found.  Trying again there finds
// nothing again and makes nothing new (the names it meets were made the
// first time), so the repeat is skipped: without that, each constructor
// nested in a character length would be read twice per level, once in the
// length and once as an element, and a line of them would take time
// exponential in the nesting.  Taking symbols back forgets the positions,
// since a repeat would then make the symbols again.
static std::unordered_set<const char *> untyped_constructors;

void zor_forget_constructor_attempts() {
  // The keys are bare addresses in the text being read, so they mean something just as long as
  // that text stays in place.
  if (!untyped_constructors.empty()) untyped_constructors.clear();
}

// Reads "[...]" or "(/.../)" and builds a rank 1 array expression from the elements. The closing
// mark must be the partner of the opening one, so it is chosen at the start. On a syntax error in
// the elements the list is freed and the position is put back.
match zor_match_array_constructor(zor_expr **result) {
  zor_locus old_loc = zor_current_locus;
  zor_gobble_whitespace();
  zor_locus where = zor_current_locus;
  const char *close;
  if (zor_match("(/") == MATCH_YES) {
    close = " /)";
  } else if (zor_match_char('[') == MATCH_YES) {
    close = " ]";
  } else {
    zor_current_locus = old_loc;
    return MATCH_NO;
  }

  // An optional type specification followed by "::".
  zor_typespec ts;
  zor_clear_ts(&ts);
  bool typed = false;
  if (untyped_constructors.count(zor_current_locus.nextc) == 0) {
    zor_locus before = zor_current_locus;
    zor_error_buf saved;
    // The type specification is a trial: "[real :: x]" has one, but "[real(x), y]" merely looks
    // like it. Errors raised during the trial go to a separate buffer, so they can be dropped when
    // the text proves to be a plain element.
    zor_push_error(&saved);
    match m = zor_match_type_spec(&ts, 1);
    if (m == MATCH_YES && zor_match(" ::") == MATCH_YES) {
      zor_pop_error(&saved);
      typed = true;
      if (ts.type == BT_CHARACTER && ts.cl != nullptr && ts.cl->length == nullptr &&
          ts.cl != zor_unknown_charlen) {
        zor_error("Assumed-length CHARACTER not allowed at %C");
        return MATCH_ERROR;
      }
    } else {
      // The trial may have consumed text and filled in part of the type. Error, type and position
      // are all put back, so that the same characters can be read again as the first element.
      zor_clear_error();
      zor_pop_error(&saved);
      zor_clear_ts(&ts);
      zor_current_locus = before;
      if (before.nextc != nullptr) untyped_constructors.insert(before.nextc);
    }
  }

  zor_constructor *head = nullptr, **tail = &head;
  if (zor_match(close) != MATCH_YES) {
    for (;;) {
      zor_constructor *c;
      match m = match_array_cons_element(&c);
      if (m == MATCH_ERROR) goto cleanup;
      if (m == MATCH_NO) goto syntax;
      // The element is linked in at once, so that a later error frees it with the rest of the
      // list.
      link_element(&tail, c);
      if (zor_match_char(',') == MATCH_YES) continue;
      if (zor_match(close) == MATCH_YES) break;
      goto syntax;
    }
  } else if (!typed) {
    zor_error("Empty array constructor at %C is not allowed");
    goto cleanup;
  }

  {
    zor_expr *e = zor_get_expr();
    e->type = EXPR_ARRAY;
    e->rank = 1;
    e->where = where;
    if (typed) e->ts = ts;
    e->value.constructor.c = head;
    zor_fixup_ac(e);
    *result = e;
    return MATCH_YES;
  }

syntax:
  zor_error("Syntax error in array constructor at %C");
cleanup:
  zor_free_constructor(head);
  zor_current_locus = old_loc;
  return MATCH_ERROR;
}

// ---------------------------------------------------------------------------
// Iterator stacks
// ---------------------------------------------------------------------------

namespace {

// An implied DO being expanded: its variable and current value.
struct expansion_frame {
  zor_symbol *sym;
  bignum value;  // owned
};

std::vector<expansion_frame> expansion_stack;
// Iterators of the implied DOs enclosing the element being checked.
std::vector<zor_iterator *> check_stack;

// The budget of one outermost walk: elements produced plus loop trips.
long walk_budget_used;
int walk_depth;

}  // namespace

// Swapping with an empty vector also gives back the storage, which clear() would keep.
static void reset_iterator_stacks() {
  std::vector<expansion_frame>().swap(expansion_stack);
  std::vector<zor_iterator *>().swap(check_stack);
  walk_budget_used = 0;
  walk_depth = 0;
}

// Succeeds when the variable belongs to an implied DO that is active now, whether it is being
// expanded with a value or merely checked. Both stacks are searched because a variable in a
// constructor under check has no value yet but is still legitimate.
zor_try zor_check_iter_variable(zor_expr *e) {
  if (e == nullptr || e->symbol == nullptr) return FAILURE;
  for (const expansion_frame &f : expansion_stack)
    if (f.sym == e->symbol) return SUCCESS;
  for (zor_iterator *it : check_stack)
    if (it->var != nullptr && it->var->symbol == e->symbol) return SUCCESS;
  return FAILURE;
}

zor_try zor_simplify_iterator_var(zor_expr *e) {
  if (e == nullptr || e->symbol == nullptr) return FAILURE;
  // The search runs from the innermost loop outwards, so that the nearest loop wins if a variable
  // is on the stack twice.
  for (auto f = expansion_stack.rbegin(); f != expansion_stack.rend(); ++f) {
    if (f->sym != e->symbol) continue;
    int kind = e->ts.type == BT_INTEGER ? e->ts.kind : zor_default_integer_kind(1);
    zor_expr *c = zor_constant_result(BT_INTEGER, kind, &e->where);
    // The frame's number is used up when the loop steps on, while the constant stays in the tree,
    // so it needs a number of its own with a lasting lifetime.
    c->value.integer = big_permanent(big_clone(big_copy(f->value)));
    // The variable is replaced in place. Walks therefore simplify copies of the elements: the
    // original must still contain the variable for the next trip.
    zor_replace_expr(e, c);
    return SUCCESS;
  }
  return FAILURE;
}

// ---------------------------------------------------------------------------
// Expansion
// ---------------------------------------------------------------------------

namespace {

// What a walk does with each scalar element it produces; the element is
// owned by the function.
struct walk_state {
  // Ownership passes with the call, so the function has to keep or free the element even when it
  // returns FAILURE. A FAILURE stops the whole walk.
  zor_try (*work)(walk_state *, zor_expr *);
  // Full expansion: the new elements.
  zor_element_list elements;
  // Element extraction: the number still to skip and the element found.
  long extract_n;
  zor_expr *extracted;
  // Size counting.
  long count;
  bool over_budget;
};

}  // namespace

// Charges `n` units to the budget of the current walk; false once spent.
static bool charge(walk_state *w, long n) {
  // Exactly ZOR_MAX_EXPANSION units are still allowed; the next one fails. The flag lets the
  // caller tell an exhausted budget from an element that could not be simplified.
  walk_budget_used += n;
  if (walk_budget_used > ZOR_MAX_EXPANSION) {
    w->over_budget = true;
    return false;
  }
  return true;
}

static zor_try walk_constructor(walk_state *w, zor_constructor *c);
static zor_try walk_array(walk_state *w, zor_expr *array);
static long counted_size(zor_constructor *c);
static long counted_array_size(zor_expr *array);

// The INTEGER constant of a copy of `e`, simplified; none when it is not one.
static bignum iterator_bound(zor_expr *e) {
  // The copy is simplified so that the bound itself stays symbolic. For the inner loop of "((j,
  // j=1,i), i=1,3)" the end is evaluated anew for each i, which would be impossible once a value
  // had replaced i.
  zor_expr *copy = zor_copy_expr(e);
  bignum value = nullptr;
  if (zor_simplify_expr(copy) == SUCCESS && integer_constant(copy))
    value = big_clone(big_copy(copy->value.integer));  // outlives the copy
  zor_free_expr(copy);
  return value;
}

// The trip count (end - start + step) / step, or none when a bound is not
// constant.  A zero step is reported.
static bignum trip_count(zor_iterator *it, bignum *start_out, bignum *step_out, bool report) {
  bignum start = iterator_bound(it->start);
  bignum end = iterator_bound(it->end);
  bignum step = iterator_bound(it->step);
  if (start == nullptr || end == nullptr || step == nullptr) {
    for (bignum b : {start, end, step})
      if (b != nullptr) big_free(b);
    return nullptr;
  }
  if (bi_is_zero(big_copy(step))) {
    if (report) zor_error("Iterator step at %L cannot be zero", &it->step->where);
    big_free(start);
    big_free(end);
    big_free(step);
    return nullptr;
  }
  // For 1,10,3 this gives (10-1+3)/3 = 4 trips, namely 1, 4, 7 and 10. A downward loop 10,1,-3
  // gives (-12)/(-3) = 4. For 5,1,1 the result is -3, and callers treat zero or less as no trips.
  bignum trip = bi_divide(bi_add(bi_subtract(end, big_copy(start)), big_copy(step)), big_copy(step));
  // Start and step are handed to the caller when asked for and freed otherwise. They are written
  // just when a trip count is returned, so after a null result there is nothing for the caller to
  // free.
  if (start_out != nullptr)
    *start_out = start;
  else
    big_free(start);
  if (step_out != nullptr)
    *step_out = step;
  else
    big_free(step);
  return trip;
}

// Walks the body of constructor element `c` once per value of its implied
// DO variable.
static zor_try walk_iterator(walk_state *w, zor_constructor *c) {
  zor_iterator *it = c->iterator;
  bignum value, step;
  // A zero step is reported whatever the walk is for.
  bignum trip = trip_count(it, &value, &step, true);
  if (trip == nullptr) return FAILURE;

  // A body that produces nothing whatever the variable is not walked.
  if (c->expr != nullptr && c->expr->type == EXPR_ARRAY && counted_array_size(c->expr) == 0) {
    big_free(trip);
    trip = big_copy(bi_0);
  }
  // From here the frame owns `value`, and simplifying an expression in the body can find the
  // variable. The bounds were evaluated before the push, so they do not see this loop's own
  // variable.
  expansion_stack.push_back({it->var->symbol, value});
  zor_try t = SUCCESS;
  while (bi_compare(big_copy(trip), big_copy(bi_0)) > 0) {
    // Each trip costs one unit besides the elements of a list body, so loops that turn without
    // producing anything are bounded too. A list of one scalar walked three times uses six units.
    if (!charge(w, 1)) {
      t = FAILURE;
      break;
    }
    if (c->expr != nullptr && c->expr->type == EXPR_ARRAY) {
      t = walk_array(w, c->expr);
    } else {
      zor_expr *e = zor_copy_expr(c->expr);
      if (zor_simplify_expr(e) == FAILURE) {
        zor_free_expr(e);
        t = FAILURE;
      } else {
        t = w->work(w, e);
      }
    }
    if (t == FAILURE) break;
    // The frame is fetched again after the body because nested loops push onto the same vector and
    // may have moved its storage. For i=1,5,2 the value goes 1, 3, 5 while the trips left go 3, 2,
    // 1.
    expansion_frame &f = expansion_stack.back();
    f.value = bi_add(f.value, big_copy(step));
    trip = bi_int_subtract(trip, 1);
  }
  // Reached after success and failure alike. Nested loops have removed their own frames by then,
  // so the top one is this loop's.
  big_free(expansion_stack.back().value);
  expansion_stack.pop_back();
  big_free(trip);
  big_free(step);
  return t;
}

static zor_try walk_constructor(walk_state *w, zor_constructor *c) {
  for (; c != nullptr; c = c->next) {
    if (c->iterator != nullptr) {
      if (walk_iterator(w, c) == FAILURE) return FAILURE;
      continue;
    }
    // The element is copied and then simplified, which puts the current loop values in place of
    // the variables. The constructor being walked is not changed.
    zor_expr *e = zor_copy_expr(c->expr);
    if (zor_simplify_expr(e) == FAILURE) {
      zor_free_expr(e);
      return FAILURE;
    }
    // Tested after simplifying, since an element that began as something else may have become an
    // array. Its elements are walked in turn, and then the container copy is freed.
    if (e->type == EXPR_ARRAY) {
      zor_try t = walk_array(w, e);
      zor_free_expr(e);
      if (t == FAILURE) return FAILURE;
      continue;
    }
    if (!charge(w, 1)) {
      zor_free_expr(e);
      return FAILURE;
    }
    // The element is not freed on failure, because the work function owns it from the moment it is
    // called.
    if (w->work(w, e) == FAILURE) return FAILURE;
  }
  return SUCCESS;
}

// Walks the elements of a packed array: each is already a scalar constant.
static zor_try walk_packed(walk_state *w, zor_expr *array) {
  long n = zor_packed_count(array);
  for (long i = 0; i < n; i++) {
    if (!charge(w, 1)) return FAILURE;
    if (w->work(w, zor_packed_element(array, i)) == FAILURE) return FAILURE;
  }
  return SUCCESS;
}

static zor_try walk_array(walk_state *w, zor_expr *array) {
  if (zor_is_packed(array)) return walk_packed(w, array);
  return walk_constructor(w, array->value.constructor.c);
}

// Runs a walk over the elements of `array`, saving and restoring the budget
// of an enclosing walk.
static zor_try run_walk(walk_state *w, zor_expr *array) {
  // A walk can start another one, for instance while simplifying an element. Only the outermost
  // walk starts from zero; a nested one adds to the same count, and its units stay charged after
  // it ends, so nesting does not multiply the limit.
  long saved = walk_budget_used;
  if (walk_depth++ == 0) walk_budget_used = 0;
  zor_try t = walk_array(w, array);
  if (--walk_depth == 0) walk_budget_used = 0;
  else walk_budget_used = saved > walk_budget_used ? saved : walk_budget_used;
  return t;
}

static zor_try expand_work(walk_state *w, zor_expr *e) {
  // An element that still has a rank after simplifying is an array whose values could not be
  // produced. A flat list cannot hold it, so the expansion fails.
  if (e->rank != 0) {
    zor_free_expr(e);
    return FAILURE;
  }
  // The location is copied first because the element is given away in the call that uses it.
  zor_locus where = e->where;
  zor_add_element(&w->elements, e, &where);
  return SUCCESS;
}

// The number of elements of a constructor list counted from trip counts and
// element counts, or -1 when it cannot be told without expanding.  Counts
// beyond ZOR_MAX_EXPANSION are reported as ZOR_MAX_EXPANSION + 1.
static long counted_size(zor_constructor *c);

static bool mentions_symbol(zor_expr *e, zor_symbol *sym);

static bool constructor_mentions(zor_constructor *c, zor_symbol *sym) {
  // Both the elements and the loop bounds are searched, since a variable can influence a nested
  // list through either.
  for (; c != nullptr; c = c->next) {
    if (mentions_symbol(c->expr, sym)) return true;
    if (c->iterator != nullptr &&
        (mentions_symbol(c->iterator->start, sym) || mentions_symbol(c->iterator->end, sym) ||
         mentions_symbol(c->iterator->step, sym)))
      return true;
  }
  return false;
}

// Whether `e` refers to `sym` anywhere (operands, arguments, subscripts,
// nested constructors).
static bool mentions_symbol(zor_expr *e, zor_symbol *sym) {
  // Searches the references as well as the expression's own node, so the i in "a(i)" is found
  // although the symbol at the top is a. An omitted subscript or bound is null and mentions
  // nothing.
  if (e == nullptr) return false;
  if (e->symbol == sym) return true;
  for (zor_ref *r = e->ref; r != nullptr; r = r->next) {
    if (r->type == REF_ARRAY) {
      for (int i = 0; i < r->u.ar.dimen; i++)
        if (mentions_symbol(r->u.ar.start[i], sym) || mentions_symbol(r->u.ar.end[i], sym) ||
            mentions_symbol(r->u.ar.stride[i], sym))
          return true;
    } else if (r->type == REF_SUBSTRING) {
      if (mentions_symbol(r->u.ss.start, sym) || mentions_symbol(r->u.ss.end, sym)) return true;
    } else if (r->type == REF_COARRAY) {
      for (int i = 0; i < r->u.car.dimen; i++)
        if (mentions_symbol(r->u.car.element[i], sym)) return true;
    }
  }
  switch (e->type) {
  case EXPR_OP:
    return mentions_symbol(e->value.op.op1, sym) || mentions_symbol(e->value.op.op2, sym);
  case EXPR_FUNCTION:
    // An alternate return argument carries no expression, so its union member must not be read as
    // one.
    for (zor_actual_arglist *a = e->value.function.actual; a != nullptr; a = a->next)
      if (a->type != ARG_ALT_RETURN && mentions_symbol(a->u.expr, sym)) return true;
    return false;
  case EXPR_ARRAY:
  case EXPR_STRUCTURE:
    return constructor_mentions(e->value.constructor.c, sym);
  default:
    return false;
  }
}

static long counted_size(zor_constructor *c) {
  long total = 0;
  // The highest value a count may take. It stands for "too many", and stopping there keeps the
  // arithmetic below small enough not to overflow.
  const long limit = ZOR_MAX_EXPANSION + 1L;
  for (; c != nullptr; c = c->next) {
    long n;
    if (c->iterator != nullptr) {
      bignum trip = trip_count(c->iterator, nullptr, nullptr, false);
      if (trip == nullptr) return -1;
      // A loop without trips contributes nothing, and its body is skipped before being looked at,
      // so a body that could not be counted does no harm here.
      if (bi_compare(big_copy(trip), big_copy(bi_0)) <= 0) {
        big_free(trip);
        continue;
      }
      // The comparison is made on the big number first, since a huge trip count would not fit the
      // conversion to int.
      bool huge = bi_compare(big_copy(trip), int_to_bi(ZOR_MAX_EXPANSION)) > 0;
      long trips = huge ? limit : bi_to_int(big_copy(trip));
      big_free(trip);
      zor_expr *body = c->expr;
      zor_constructor *list = body != nullptr && body->type == EXPR_ARRAY ? body->value.constructor.c
                                                                          : nullptr;
      bool packed_body = zor_is_packed(body);
      if (list != nullptr && constructor_mentions(list, c->iterator->var->symbol)) {
        // The body's size may change with the variable: not counted here.
        bool bounds_vary = false;
        for (zor_constructor *k = list; k != nullptr; k = k->next)
          if (k->iterator != nullptr &&
              (mentions_symbol(k->iterator->start, c->iterator->var->symbol) ||
               mentions_symbol(k->iterator->end, c->iterator->var->symbol) ||
               mentions_symbol(k->iterator->step, c->iterator->var->symbol)))
            bounds_vary = true;
        // In "((j, j=1,i), i=1,3)" the inner size is different on every trip, so multiplying would
        // be wrong. The answer -1 sends walk_size on to the slower exact count. A variable used
        // merely as an element value does not affect the size.
        if (bounds_vary) return -1;
      }
      long body_size = packed_body ? zor_packed_count(body) : list != nullptr ? counted_size(list) : 1;
      if (body_size < 0) return -1;
      // Dividing the limit avoids forming a product that could overflow. If trips is greater than
      // limit / body_size, the product would exceed the limit, so the limit itself is used.
      if (body_size > 0 && trips > limit / body_size)
        n = limit;
      else
        n = trips * body_size;
    } else if (c->expr != nullptr && c->expr->type == EXPR_ARRAY) {
      n = counted_array_size(c->expr);
      if (n < 0) return -1;
    } else if (c->expr != nullptr && c->expr->rank == 0) {
      // An element of rank 0 counts as one. An element with a rank, or with one not yet known,
      // ends in -1 below because its size is not visible from the list.
      n = 1;
    } else {
      return -1;
    }
    total += n;
    if (total > limit) total = limit;
  }
  return total;
}

static long counted_array_size(zor_expr *array) {
  if (zor_is_packed(array)) return zor_packed_count(array);
  return counted_size(array->value.constructor.c);
}

// Gives the saturated count to outside callers. A null or non-array expression gives -1, the same
// answer as a constructor that cannot be counted.
long zor_constructor_trip_size(zor_expr *e) {
  if (e == nullptr || e->type != EXPR_ARRAY) return -1;
  return counted_array_size(e);
}

static long walk_size(zor_constructor *c);

// Reports a constructor too large to expand when a constant is required.
static void report_too_large(zor_expr *e) {
  // Outside this mode an oversized constructor simply stays unexpanded, so nothing is said.
  if (zor_simplify_mode == SIMP_INIT)
    zor_error("Array constructor at %L has more than %d elements and cannot be expanded",
              &e->where, ZOR_MAX_EXPANSION);
}

// Replaces the constructor's loops and nested lists by a flat list of scalars. "[(2*i, i=1,3)]"
// becomes 2, 4, 6. The new elements are gathered to one side and `e` is changed just after the
// whole walk has succeeded, so on failure it is still the original constructor.
zor_try zor_expand_constructor(zor_expr *e) {
  if (zor_is_packed(e)) return SUCCESS;
  long n = walk_size(e->value.constructor.c);
  // The size check avoids producing elements that would be thrown away. A size of -1 passes, and
  // then the budget of the walk is what stops a runaway expansion.
  if (n > ZOR_MAX_EXPANSION) {
    report_too_large(e);
    return FAILURE;
  }
  walk_state w{};
  w.work = expand_work;
  if (run_walk(&w, e) == FAILURE) {
    if (w.over_budget) report_too_large(e);
    zor_free_elements(&w.elements);
    return FAILURE;
  }
  zor_free_constructor(e->value.constructor.c);
  e->value.constructor.c = nullptr;
  // The old list is freed and its pointer nulled before the array takes over the new elements, so
  // the two do not mix.
  zor_take_elements(&w.elements, e);
  return SUCCESS;
}

static zor_try discard_work(walk_state *, zor_expr *e) {
  zor_free_expr(e);
  return SUCCESS;
}

// Walks all elements to find out whether they can be expanded, but keeps none of them and leaves
// the constructor as it is. A failure because of size is returned without a message, unlike in
// zor_expand_constructor.
zor_try zor_expand_data_constructor(zor_expr *e) {
  if (zor_is_packed(e)) return SUCCESS;
  if (walk_size(e->value.constructor.c) > ZOR_MAX_EXPANSION) return FAILURE;
  walk_state w{};
  w.work = discard_work;
  return run_walk(&w, e);
}

zor_try zor_expand_iterator(zor_constructor *c, zor_try (*fn)(zor_expr *, void *), void *arg) {
  // Runs `fn` on each element of one implied DO through a walk whose work
  // function forwards to it.
  struct forward_state {
    // Must stay the first member: the work function receives a pointer to `w` and casts it back to
    // the enclosing structure, which works just because both have the same address.
    walk_state w;
    zor_try (*fn)(zor_expr *, void *);
    void *arg;
  } fs{};
  fs.fn = fn;
  fs.arg = arg;
  fs.w.work = [](walk_state *w, zor_expr *e) {
    auto *f = reinterpret_cast<forward_state *>(w);
    return f->fn(e, f->arg);
  };
  // `c` must carry an iterator, since it goes straight to walk_iterator. Unlike run_walk, a nested
  // call puts back the earlier count, so its elements are not charged to the enclosing walk.
  long saved = walk_budget_used;
  if (walk_depth++ == 0) walk_budget_used = 0;
  zor_try t = walk_iterator(&fs.w, c);
  if (--walk_depth == 0) walk_budget_used = 0;
  else walk_budget_used = saved;
  return t;
}

// True when no implied DO is left at any depth. Nested lists without loops are accepted, so the
// result is not necessarily flat, and an empty constructor counts as expanded.
bool zor_expanded_ac(zor_expr *e) {
  for (zor_constructor *c = e->value.constructor.c; c != nullptr; c = c->next) {
    if (c->iterator != nullptr) return false;
    if (c->expr != nullptr && c->expr->type == EXPR_ARRAY && !zor_expanded_ac(c->expr))
      return false;
  }
  return true;
}

bool zor_constant_constructor(zor_expr *e) {
  for (zor_constructor *c = e->value.constructor.c; c != nullptr; c = c->next) {
    if (c->iterator != nullptr) {
      // While the loop is on the check stack, zor_check_iter_variable accepts its variable,
      // although it has no value. The entry is removed before the result is used, so an early
      // return cannot leave it behind.
      check_stack.push_back(c->iterator);
      bool ok = zor_is_constant_expr(c->iterator->start) &&
                zor_is_constant_expr(c->iterator->end) && zor_is_constant_expr(c->iterator->step) &&
                zor_is_constant_expr(c->expr);
      check_stack.pop_back();
      if (!ok) return false;
    } else if (!zor_is_constant_expr(c->expr)) {
      return false;
    }
  }
  return true;
}

// Applies `check` to loop bounds and elements and stops at the first failure. The body of a loop
// is taken apart recursively, so the function sees its elements one by one, whereas a nested array
// without a loop is passed to it whole.
zor_try zor_check_constructor(zor_expr *e, zor_try (*check)(zor_expr *)) {
  for (zor_constructor *c = e->value.constructor.c; c != nullptr; c = c->next) {
    zor_try t;
    if (c->iterator != nullptr) {
      t = SUCCESS;
      zor_expr *bounds[3] = {c->iterator->start, c->iterator->end, c->iterator->step};
      // The bounds are checked before the loop is entered on the stack, because a loop's own
      // variable is not available in its own bounds.
      for (zor_expr *b : bounds)
        if (t == SUCCESS && b != nullptr) t = check(b);
      check_stack.push_back(c->iterator);
      if (t == SUCCESS) {
        if (c->expr != nullptr && c->expr->type == EXPR_ARRAY)
          t = zor_check_constructor(c->expr, check);
        else
          t = check(c->expr);
      }
      check_stack.pop_back();
    } else {
      t = check(c->expr);
    }
    if (t == FAILURE) return FAILURE;
  }
  return SUCCESS;
}

// ---------------------------------------------------------------------------
// Elements
// ---------------------------------------------------------------------------

namespace {

// The leading plain elements (no iterator, no nested constructor) of the
// constructor list last asked for, so that the n-th element of a flat
// constant array is found in constant time.
struct element_cache {
  // Serial number and list head are compared together, so neither a different expression nor a
  // replaced list is answered from old entries.
  int serial;
  const zor_constructor *head;
  std::vector<zor_constructor *> plain;
} cache{-1, nullptr, {}};

}  // namespace

static void reset_element_cache() {
  cache.serial = -1;
  cache.head = nullptr;
  std::vector<zor_constructor *>().swap(cache.plain);
}

static void release_element_cache(const zor_constructor *head) {
  if (head != nullptr && cache.head == head) {
    cache.head = nullptr;
    cache.serial = -1;
    // The entries are dropped but the storage is kept for the next list, unlike in the full reset.
    cache.plain.clear();
  }
}

// Each such node stands for exactly one element, so its place in the list equals its index. The
// first node that fails this test ends the part that can be indexed directly.
static bool plain_element(const zor_constructor *c) {
  return c->iterator == nullptr && c->expr != nullptr && c->expr->type != EXPR_ARRAY;
}

static zor_try extract_work(walk_state *w, zor_expr *e) {
  if (e->rank != 0) {
    zor_free_expr(e);
    return FAILURE;
  }
  // Both results stop or continue the walk through its ordinary return value: finding the element
  // is reported as FAILURE. The caller therefore looks at `extracted`, not at the result of the
  // walk.
  if (w->extract_n == 0) {
    w->extracted = e;
    return FAILURE;  // stops the walk; the element is kept
  }
  w->extract_n--;
  zor_free_expr(e);
  return SUCCESS;
}

// `n` counts from zero, and the caller owns the returned expression. Null means out of range, not
// an array, or an element that could not be produced. A named constant is looked up through its
// value.
zor_expr *zor_get_array_element(zor_expr *array, int n) {
  if (array == nullptr || n < 0) return nullptr;
  if (array->type == EXPR_VARIABLE && array->symbol != nullptr &&
      array->symbol->attr.flavor == FL_PARAMETER)
    array = array->symbol->value;
  if (array == nullptr || array->type != EXPR_ARRAY) return nullptr;
  if (zor_is_packed(array))
    return n < zor_packed_count(array) ? zor_packed_element(array, n) : nullptr;

  zor_constructor *head = array->value.constructor.c;
  if (cache.serial != array->serial || cache.head != head) {
    cache.serial = array->serial;
    cache.head = head;
    cache.plain.clear();
    for (zor_constructor *c = head; c != nullptr && plain_element(c); c = c->next)
      cache.plain.push_back(c);
  }
  if (static_cast<size_t>(n) < cache.plain.size()) {
    zor_constructor *c = cache.plain[n];
    // An element may have been changed in place since the list was cached. The cache is then
    // dropped and the lookup repeated; the rebuilt one stops before the changed node, so the
    // repeat does not come back here.
    if (plain_element(c)) return zor_copy_expr(c->expr);
    release_element_cache(head);
    return zor_get_array_element(array, n);
  }

  // Used for elements behind the first loop or nested list. In "[10, 20, (i, i=1,3)]" element 3 is
  // found by skipping 10, 20 and i=1, which brings extract_n from 3 to 0, and then keeping the
  // value 2.
  walk_state w{};
  w.work = extract_work;
  w.extract_n = n;
  (void)run_walk(&w, array);
  return w.extracted;
}

// ---------------------------------------------------------------------------
// Constructor element types
// ---------------------------------------------------------------------------

namespace {

// CONS_START lasts until the first element is seen. CONS_GOOD means that this element fixed the
// type which later ones must match. CONS_BAD means that it had no type, and then all later
// elements are accepted unexamined.
enum cons_state : int { CONS_START = 0, CONS_GOOD = 1, CONS_BAD = 2 };

struct type_state {
  cons_state state;
  zor_typespec ts;      // the established element type
  bt target;            // the type specification's type, or BT_UNKNOWN
  zor_typespec target_ts;
  int length;           // established CHARACTER length; -1 while undetermined
};

type_state cons_type;

}  // namespace

// The length of a CHARACTER element when it is known: a constant's length,
// or the declared constant length of a variable without references; -1
// otherwise.
static int element_length(zor_expr *e) {
  if (e->type == EXPR_CONSTANT) return e->value.character.length;
  // A variable with references is left out because a substring has a length of its own, different
  // from the declared one.
  if (e->type == EXPR_VARIABLE && e->ref == nullptr && e->symbol != nullptr &&
      e->symbol->ts.cl != nullptr && integer_constant(e->symbol->ts.cl->length)) {
    bignum v = e->symbol->ts.cl->length->value.integer;
    if (bi_compare(big_copy(v), int_to_bi(INT32_MAX)) > 0) return -1;
    return bi_to_int(big_copy(v));
  }
  return -1;
}

static zor_try check_element_type(zor_expr *e) {
  // With a leading type specification the elements are converted to it, so mixed types are fine in
  // "[real :: 1, 2.5]". Without one, "[1, 2.5]" fails further down because the second element
  // differs from the first.
  if (cons_type.target != BT_UNKNOWN) {
    if (e->ts.type == cons_type.target_ts.type && e->ts.kind == cons_type.target_ts.kind)
      return SUCCESS;
    return zor_convert_type(e, &cons_type.target_ts, 1);
  }
  switch (cons_type.state) {
  case CONS_BAD:
    return SUCCESS;
  case CONS_START:
    if (e->ts.type == BT_UNKNOWN) {
      cons_type.state = CONS_BAD;
      return SUCCESS;
    }
    cons_type.state = CONS_GOOD;
    cons_type.ts = e->ts;
    break;
  case CONS_GOOD:
    if (e->ts.type != cons_type.ts.type || e->ts.kind != cons_type.ts.kind) {
      std::string established = zor_typename(&cons_type.ts);
      zor_error("Element in %s array constructor at %L is %s", established.c_str(), &e->where,
                zor_typename(&e->ts));
      return FAILURE;
    }
    break;
  }
  // Applies to constructors without a type specification: all known lengths must agree, so "['ab',
  // 'abc']" is refused with length 3 instead of 2. Unknown lengths are passed over and do not fix
  // the established one.
  if (e->ts.type == BT_CHARACTER) {
    int len = element_length(e);
    if (len >= 0) {
      if (cons_type.length < 0) {
        cons_type.length = len;
        // The first known length is also recorded in the element type, which later becomes the
        // type of the whole constructor, unless that type already carries a length.
        if (cons_type.ts.cl == nullptr || cons_type.ts.cl->length == nullptr) {
          zor_charlen *cl = zor_get_charlen(zor_current_ns);
          cl->length = zor_int_expr(len);
          cons_type.ts.cl = cl;
        }
      } else if (len != cons_type.length) {
        zor_error("Element in character array constructor at %L has length %d instead of %d",
                  &e->where, len, cons_type.length);
        return FAILURE;
      }
    }
  }
  return SUCCESS;
}

static zor_try check_constructor_types(zor_constructor *c);

// The elements of a packed array share one type and kind, so the first
// stands for all of them, unless they are converted one by one.
static zor_try check_array_types(zor_expr *array) {
  if (!zor_is_packed(array)) return check_constructor_types(array->value.constructor.c);
  const zor_packed *p = array->value.constructor.packed;
  // Packed values cannot be converted while packed. If the target differs in type or kind, the
  // array is turned into a list, its elements are converted, and it is packed again, whether or
  // not the conversion succeeded.
  bool converted = cons_type.target != BT_UNKNOWN &&
                   (p->type != cons_type.target_ts.type || p->kind != cons_type.target_ts.kind);
  if (converted) {
    zor_try t = check_constructor_types(zor_constructor_list(array));
    zor_pack_constructor(array);
    return t;
  }
  zor_expr *first = zor_packed_element(array, 0);
  zor_try t = check_element_type(first);
  zor_free_expr(first);
  return t;
}

static zor_try check_constructor_types(zor_constructor *c) {
  for (; c != nullptr; c = c->next) {
    zor_expr *e = c->expr;
    if (e == nullptr) continue;
    zor_try t = e->type == EXPR_ARRAY ? check_array_types(e) : check_element_type(e);
    if (t == FAILURE) return FAILURE;
  }
  return SUCCESS;
}

// Sets the state up for one constructor, checks every element, nested ones included, and gives an
// untyped constructor the type found. The expression's current type serves as the target, so
// BT_UNKNOWN selects comparison instead of conversion.
zor_try zor_check_constructor_type(zor_expr *e) {
  // The state is shared, and converting an element may lead to the check of another constructor,
  // so the outer check's state is saved here and restored at the end.
  type_state saved = cons_type;
  cons_type = type_state{};
  cons_type.state = CONS_START;
  cons_type.length = -1;
  cons_type.target = e->ts.type;
  cons_type.target_ts = e->ts;
  zor_try t = check_array_types(e);
  if (t == SUCCESS && cons_type.target == BT_UNKNOWN && cons_type.state == CONS_GOOD)
    e->ts = cons_type.ts;
  cons_type = saved;
  return t;
}

// Bounds and elements are resolved first because the type comparison at the end needs their final
// types.
zor_try zor_resolve_array_constructor(zor_expr *e) {
  for (zor_constructor *c = e->value.constructor.c; c != nullptr; c = c->next) {
    if (c->iterator != nullptr) {
      zor_expr *parts[4] = {c->iterator->var, c->iterator->start, c->iterator->end,
                            c->iterator->step};
      for (zor_expr *x : parts)
        if (zor_resolve_expr(x) == FAILURE) return FAILURE;
    }
    if (zor_resolve_expr(c->expr) == FAILURE) return FAILURE;
  }
  return zor_check_constructor_type(e);
}

// ---------------------------------------------------------------------------
// Sizes and shapes
// ---------------------------------------------------------------------------

bignum zor_spec_dimen_size(zor_array_spec *as, int d) {
  if (as == nullptr || as->type != AS_EXPLICIT || d < 0 || d >= as->rank) return nullptr;
  if (!integer_constant(as->lower[d]) || !integer_constant(as->upper[d])) return nullptr;
  bignum n = bi_int_add(bi_subtract(big_copy(as->upper[d]->value.integer),
                                    big_copy(as->lower[d]->value.integer)),
                        1);
  if (bi_is_negative(big_copy(n))) {
    big_free(n);
    return big_copy(bi_0);
  }
  return n;
}

bignum zor_array_spec_size(zor_array_spec *as) {
  if (as == nullptr) return nullptr;
  // Starting from 1 makes the product right for the first dimension. One unknown dimension makes
  // the whole size unknown, even if another dimension is empty.
  bignum total = big_copy(bi_1);
  for (int d = 0; d < as->rank; d++) {
    bignum n = zor_spec_dimen_size(as, d);
    if (n == nullptr) {
      big_free(total);
      return nullptr;
    }
    total = bi_multiply(total, n);
  }
  return total;
}

// The number of elements dimension `d` of section `ar` selects from an
// array of specification `as`, or none.
static bignum ref_dimen_size(zor_array_ref *ar, int d, zor_array_spec *as) {
  switch (ar->dimen_type[d]) {
  case DIMEN_ELEMENT:
    return big_copy(bi_1);
  case DIMEN_VECTOR:
    return zor_array_size(ar->start[d]);
  case DIMEN_RANGE: {
    // A bound left out of the section is taken from the array's own specification. It may be
    // missing there as well, as in a deferred shape, and then the size is unknown.
    zor_expr *lo = ar->start[d] != nullptr ? ar->start[d]
                   : as != nullptr && d < as->rank ? as->lower[d] : nullptr;
    zor_expr *hi = ar->end[d] != nullptr ? ar->end[d]
                   : as != nullptr && d < as->rank ? as->upper[d] : nullptr;
    if (!integer_constant(lo) || !integer_constant(hi)) return nullptr;
    if (ar->stride[d] != nullptr && !integer_constant(ar->stride[d])) return nullptr;
    bignum stride = ar->stride[d] != nullptr ? big_copy(ar->stride[d]->value.integer)
                                             : big_copy(bi_1);
    if (bi_is_zero(big_copy(stride))) {
      big_free(stride);
      return nullptr;
    }
    // The same formula as for loop trips. For a(2:10:3) it gives (10-2+3)/3 = 11/3, so 3 elements,
    // at 2, 5 and 8. For a(1:5:-1) it gives -3, which becomes an empty section.
    bignum n = bi_divide(bi_add(bi_subtract(big_copy(hi->value.integer), big_copy(lo->value.integer)),
                                big_copy(stride)),
                         big_copy(stride));
    big_free(stride);
    if (bi_is_negative(big_copy(n))) {
      big_free(n);
      return big_copy(bi_0);
    }
    return n;
  }
  default:
    zor_internal_error("ref_dimen_size(): Bad dimen type");
  }
}

static bignum ref_size(zor_array_ref *ar, zor_array_spec *as) {
  bignum total = big_copy(bi_1);
  for (int d = 0; d < ar->dimen; d++) {
    bignum n = ref_dimen_size(ar, d, as);
    if (n == nullptr) {
      big_free(total);
      return nullptr;
    }
    total = bi_multiply(total, n);
  }
  return total;
}

// The product of the known shape of `e`, or none.
static bignum shape_size(zor_expr *e) {
  // A shape is usable just when every dimension is filled in, because a partial product would be
  // mistaken for the real size.
  if (e->shape == nullptr || e->rank <= 0) return nullptr;
  bignum total = big_copy(bi_1);
  for (int i = 0; i < e->rank; i++) {
    if (e->shape[i] == nullptr) {
      big_free(total);
      return nullptr;
    }
    total = bi_multiply(total, big_copy(e->shape[i]));
  }
  return total;
}

// The size of an array constructor: elements counted from trip counts,
// array elements adding their own sizes.
static bignum constructor_size(zor_constructor *c);

// An implied DO whose nested loops' bounds follow its variable is counted
// one trip at a time, for at most this many trips; a longer one counts as
// too large to expand.
constexpr int max_varying_trips = 1 << 16;
// Tells walk_size that constructor_size gave up because of the number of trips. The null result
// alone would look the same as an unknown size.
static bool size_too_big;

// The cons_type state is declared above its users; the reset of the whole
// file's state sits here, after all of it.
void zor_array_reset() {
  std::unordered_set<const char *>().swap(untyped_constructors);
  reset_iterator_stacks();
  reset_element_cache();
  cons_type = type_state{};
  size_too_big = false;
}

static bignum element_size(zor_expr *e) {
  if (e == nullptr) return nullptr;
  if (zor_is_packed(e)) return int64_to_bi(zor_packed_count(e));
  if (e->type == EXPR_ARRAY) return constructor_size(e->value.constructor.c);
  if (e->rank == 0) return big_copy(bi_1);
  // An element that is an array but not a constructor, such as a variable or a function call, is
  // measured by its references or shape.
  return zor_array_size(e);
}

static bignum constructor_size(zor_constructor *c) {
  // Gives the exact size as a big number, where counted_size saturates, and it also handles
  // array-valued elements and nested loops whose bounds vary. Null means unknown. The two routines
  // call each other through element_size and zor_array_size.
  bignum total = big_copy(bi_0);
  for (; c != nullptr; c = c->next) {
    bignum n;
    if (c->iterator != nullptr) {
      bignum trip = trip_count(c->iterator, nullptr, nullptr, false);
      if (trip == nullptr) {
        big_free(total);
        return nullptr;
      }
      if (bi_is_negative(big_copy(trip)) || bi_is_zero(big_copy(trip))) {
        big_free(trip);
        continue;
      }
      zor_symbol *var = c->iterator->var->symbol;
      zor_constructor *list = c->expr != nullptr && c->expr->type == EXPR_ARRAY
                                  ? c->expr->value.constructor.c : nullptr;
      bool varies = false;
      // Looks at the loops directly inside the body. If a bound lies deeper, the recursive call
      // meets a bound that is not constant and the size comes out as unknown.
      for (zor_constructor *k = list; k != nullptr; k = k->next)
        if (k->iterator != nullptr &&
            (mentions_symbol(k->iterator->start, var) || mentions_symbol(k->iterator->end, var) ||
             mentions_symbol(k->iterator->step, var)))
          varies = true;
      if (varies) {
        // Count one trip at a time, with the variable on the stack, within
        // the expansion budget.
        bignum value, step;
        // The first count was made without asking for start and step, so it is repeated to obtain
        // them for the loop below.
        big_free(trip);
        trip = trip_count(c->iterator, &value, &step, false);
        if (bi_compare(big_copy(trip), int_to_bi(max_varying_trips)) > 0) {
          size_too_big = true;
          big_free(trip);
          big_free(value);
          big_free(step);
          big_free(total);
          return nullptr;
        }
        n = big_copy(bi_0);
        // With the variable on the stack, the inner bounds become constants on each trip. "((j,
        // j=1,i), i=1,3)" is counted as 1 + 2 + 3 = 6.
        expansion_stack.push_back({var, value});
        for (int i = bi_to_int(trip); i > 0 && n != nullptr; i--) {
          bignum body = constructor_size(list);
          if (body == nullptr) {
            big_free(n);
            n = nullptr;
            break;
          }
          n = bi_add(n, body);
          // As in walk_iterator, the frame is looked up after the body, since nested loops may
          // have moved the vector's storage.
          expansion_frame &f = expansion_stack.back();
          f.value = bi_add(f.value, big_copy(step));
        }
        big_free(expansion_stack.back().value);
        expansion_stack.pop_back();
        big_free(step);
      } else {
        bignum body = list != nullptr ? constructor_size(list) : element_size(c->expr);
        // When the body has the same size on each trip, one multiplication is enough however long
        // the loop is. The product uses up `trip`, so it is freed separately just when there is no
        // body size.
        n = body == nullptr ? nullptr : bi_multiply(trip, body);
        if (body == nullptr) big_free(trip);
      }
    } else {
      n = element_size(c->expr);
    }
    if (n == nullptr) {
      big_free(total);
      return nullptr;
    }
    total = bi_add(total, n);
  }
  return total;
}

// The number of elements a walk over `c` produces, at most
// ZOR_MAX_EXPANSION + 1 (too many); -1 when it cannot be told before
// walking.
static long walk_size(zor_constructor *c) {
  // The cheap count is tried first. The exact one follows just when it gives -1, as for
  // array-valued elements or varying bounds.
  long n = counted_size(c);
  if (n >= 0) return n;
  // The flag may still be set from an earlier count, so it is cleared before each use.
  size_too_big = false;
  // Errors are switched off because this is a trial, and the real walk reports them. The old
  // setting is restored instead of being set to zero, since a caller may have switched errors off
  // as well.
  int saved = zor_suppress_error;
  zor_suppress_error = 1;
  bignum b = constructor_size(c);
  zor_suppress_error = saved;
  if (size_too_big) {
    if (b != nullptr) big_free(b);
    return ZOR_MAX_EXPANSION + 1L;
  }
  // The caller goes ahead on -1 and relies on the element budget.
  if (b == nullptr) return -1;
  bool big = bi_compare(big_copy(b), int_to_bi(ZOR_MAX_EXPANSION)) > 0;
  n = big ? ZOR_MAX_EXPANSION + 1L : bi_to_int(big_copy(b));
  big_free(b);
  return n;
}

// Works out the total size from what each kind of expression shows: the result's specification, an
// argument, the reference or the constructor. Whatever stays unknown falls back to a recorded
// shape. Null means unknown, and a returned number belongs to the caller.
bignum zor_array_size(zor_expr *e) {
  if (e == nullptr) return nullptr;
  bignum result = nullptr;
  switch (e->type) {
  case EXPR_FUNCTION: {
    if (e->value.function.pointer != nullptr) {
      zor_symbol *iface = e->value.function.pointer->ts.interface;
      zor_symbol *res = iface != nullptr && iface->result != nullptr ? iface->result : iface;
      if (res != nullptr) result = zor_array_spec_size(res->as);
      break;
    }
    zor_intrinsic_sym *isym = e->value.function.isym;
    bool elemental = (isym != nullptr && isym->elemental) ||
                     (isym == nullptr && e->symbol != nullptr && e->symbol->attr.elemental);
    // An elemental function returns an array shaped like its array arguments. They must conform,
    // so the first one whose size can be found gives the answer, and scalar arguments are skipped.
    if (elemental) {
      for (zor_actual_arglist *a = e->value.function.actual; a != nullptr; a = a->next) {
        if (a->type == ARG_ALT_RETURN || a->u.expr == nullptr || a->u.expr->rank == 0) continue;
        result = zor_array_size(a->u.expr);
        if (result != nullptr) break;
      }
      break;
    }
    if (isym != nullptr) {
      zor_isym_id id = isym->id;
      zor_actual_arglist *a = e->value.function.actual;
      // Without a second argument these functions return one value for each dimension, so the size
      // is the rank of the argument: SHAPE of a two-dimensional array has 2 elements.
      bool single = a != nullptr && (a->next == nullptr || a->next->u.expr == nullptr);
      if ((id == ZOR_ISYM_LBOUND || id == ZOR_ISYM_UBOUND || id == ZOR_ISYM_SHAPE ||
           id == ZOR_ISYM_MAXLOC || id == ZOR_ISYM_MINLOC) &&
          single && a->u.expr != nullptr && a->u.expr->rank >= 0)
        result = int_to_bi(a->u.expr->rank);
      break;
    }
    if (e->symbol != nullptr) {
      zor_symbol *res = e->symbol->result != nullptr ? e->symbol->result : e->symbol;
      result = zor_array_spec_size(res->as);
    }
    break;
  }
  case EXPR_VARIABLE: {
    zor_array_ref *ar;
    zor_array_spec *as;
    bool has_array_ref = false;
    for (zor_ref *r = e->ref; r != nullptr; r = r->next)
      if (r->type == REF_ARRAY && (r->u.ar.type == AR_FULL || r->u.ar.type == AR_SECTION))
        has_array_ref = true;
    // zor_find_array_ref stops with an internal error when it finds nothing, so its precondition
    // is tested here first.
    if (!has_array_ref) break;
    zor_find_array_ref(e, &ar, &as);
    if (ar->type == AR_FULL)
      result = zor_array_spec_size(as);
    else if (ar->type == AR_SECTION)
      result = ref_size(ar, as);
    else
      zor_internal_error("zor_array_size(): Bad ref");
    break;
  }
  case EXPR_ARRAY: {
    int saved = zor_suppress_error;
    zor_suppress_error = 1;
    result = element_size(e);
    zor_suppress_error = saved;
    break;
  }
  default:
    break;
  }
  if (result == nullptr) result = shape_size(e);
  return result;
}

// `d` counts from zero and must be below the rank, otherwise it is an internal error. A scalar
// must therefore not be passed. As with the total size, null means unknown and the caller owns the
// number.
bignum zor_array_dimen_size(zor_expr *e, int d) {
  if (e == nullptr) return nullptr;
  if (d < 0 || d >= e->rank) zor_internal_error("zor_array_dimen_size(): Bad dimension");
  bignum result = nullptr;
  switch (e->type) {
  case EXPR_FUNCTION:
    if (e->value.function.isym == nullptr && e->value.function.pointer == nullptr &&
        e->symbol != nullptr) {
      zor_symbol *res = e->symbol->result != nullptr ? e->symbol->result : e->symbol;
      result = zor_spec_dimen_size(res->as, d);
    }
    break;
  case EXPR_VARIABLE: {
    bool has_array_ref = false;
    for (zor_ref *r = e->ref; r != nullptr; r = r->next)
      if (r->type == REF_ARRAY && (r->u.ar.type == AR_FULL || r->u.ar.type == AR_SECTION))
        has_array_ref = true;
    if (!has_array_ref) break;
    zor_array_ref *ar;
    zor_array_spec *as;
    zor_find_array_ref(e, &ar, &as);
    if (ar->type == AR_FULL) {
      result = zor_spec_dimen_size(as, d);
    } else if (ar->type == AR_SECTION) {
      // Element subscripts do not appear in the result's rank, so they are skipped in the count.
      // For a(3,:,:) dimension 0 of the result is subscript 1 of the reference.
      int k = 0;
      for (int i = 0; i < ar->dimen; i++) {
        if (ar->dimen_type[i] == DIMEN_ELEMENT) continue;
        if (k++ == d) {
          result = ref_dimen_size(ar, i, as);
          break;
        }
      }
    } else {
      zor_internal_error("zor_array_dimen_size(): Bad array ref");
    }
    break;
  }
  case EXPR_ARRAY:
    // A recorded shape is preferred. Without one, the single extent of a rank 1 constructor is its
    // total size.
    if (e->shape != nullptr && e->shape[d] != nullptr)
      result = big_copy(e->shape[d]);
    else if (e->rank == 1)
      result = zor_array_size(e);
    break;
  default:
    break;
  }
  if (result == nullptr && e->shape != nullptr && e->shape[d] != nullptr)
    result = big_copy(e->shape[d]);
  return result;
}

// Writes one extent for each dimension that survives in the result, and the caller owns the
// numbers. `shape` needs room for all dimensions of the reference. For an array declared (4,5,6),
// a(2,1:3,:) gives rank 2 and the shape 3, 6.
zor_try zor_array_ref_shape(zor_array_ref *ar, zor_array_spec *as, bignum *shape, int *rank) {
  *rank = 0;
  if (as == nullptr || as->type != AS_EXPLICIT) return FAILURE;
  // *rank counts the extents stored so far, so this frees exactly those and leaves the caller with
  // rank 0 and nothing to release.
  auto fail = [&]() {
    for (int i = 0; i < *rank; i++) {
      big_free(shape[i]);
      shape[i] = nullptr;
    }
    *rank = 0;
    return FAILURE;
  };
  if (ar->type == AR_FULL) {
    for (int d = 0; d < as->rank; d++) {
      shape[d] = zor_spec_dimen_size(as, d);
      if (shape[d] == nullptr) return fail();
      (*rank)++;
    }
    return SUCCESS;
  }
  if (ar->type != AR_SECTION) return FAILURE;
  for (int d = 0; d < ar->dimen; d++) {
    if (ar->dimen_type[d] != DIMEN_RANGE && ar->dimen_type[d] != DIMEN_VECTOR) continue;
    shape[*rank] = ref_dimen_size(ar, d, as);
    if (shape[*rank] == nullptr) return fail();
    (*rank)++;
  }
  return SUCCESS;
}

// ---------------------------------------------------------------------------
// Conformance
// ---------------------------------------------------------------------------

zor_try zor_check_conformance(const char *operation, zor_expr *a, zor_expr *b) {
  // A scalar conforms with anything; a rank not yet known is not judged.
  if (a->rank <= 0 || b->rank <= 0) return SUCCESS;
  if (a->rank != b->rank) {
    zor_error("Incompatible ranks in %s at %L", operation, &a->where);
    return FAILURE;
  }
  for (int d = 0; d < a->rank; d++) {
    bignum x = zor_array_dimen_size(a, d);
    bignum y = zor_array_dimen_size(b, d);
    if (x != nullptr && y != nullptr && bi_compare(big_copy(x), big_copy(y)) != 0) {
      // The conversion to text uses up both numbers, so this return does not free them. The totals
      // further down are converted from copies and therefore freed afterwards.
      std::string sx = bi_to_string(x), sy = bi_to_string(y);
      zor_error("%s at %L has different shape on dimension %d (%s/%s)", operation, &b->where,
                d + 1, sx.c_str(), sy.c_str());
      return FAILURE;
    }
    if (x != nullptr) big_free(x);
    if (y != nullptr) big_free(y);
  }
  // The totals can be known even when single dimensions are not, so this catches mismatches that
  // the loop above had to let pass.
  bignum x = zor_array_size(a);
  bignum y = zor_array_size(b);
  zor_try t = SUCCESS;
  if (x != nullptr && y != nullptr && bi_compare(big_copy(x), big_copy(y)) != 0) {
    std::string sx = bi_to_string(big_copy(x)), sy = bi_to_string(big_copy(y));
    zor_error("%s at %L has different sizes (%s/%s)", operation, &a->where, sx.c_str(), sy.c_str());
    t = FAILURE;
  }
  if (x != nullptr) big_free(x);
  if (y != nullptr) big_free(y);
  return t;
}
