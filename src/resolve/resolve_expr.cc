// Resolution of expressions: names bound to their declarations, variable
// references and their subscripts checked, operators and function
// references typed, structure constructors matched to their components.
// Every node is folded once it is resolved, unless folding is off.
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "arith/arith.h"
#include "intrinsics/intrinsics.h"
#include "output/output.h"
#include "parse/parse.h"
#include "resolve/resolve.h"

// A length not known at compile time.  None: the node every such length
// shares is the absence of a node.
zor_charlen *zor_unknown_charlen;

// Counts how deep zor_resolve_expr is nested. Folding runs when the count is back at zero, so
// resolve_folded and resolve_actual_arglist set it to zero for a while to make an inner expression
// count as an outermost one, and then put the old value back.
int actual_resolve;
// While this is nonzero, resolve_index leaves an INTEGER subscript in the kind it was written in
// instead of converting it to the pointer integer kind.
int data_flag;

// The actual argument being resolved: a whole assumed-size array may be
// passed on, but not used in any other way.
static zor_expr *direct_actual;

// A recursive statement function is reported once per run.
static bool st_recursion_reported;

// Puts the state shared by the functions below back to its starting values. A second run in the
// same process depends on it: a leftover st_recursion_reported would silence the next recursion
// message, and a nonzero actual_resolve would keep zor_resolve_expr from folding.
void zor_resolve_expr_reset() {
  zor_unknown_charlen = nullptr;
  actual_resolve = 0;
  data_flag = 0;
  direct_actual = nullptr;
  st_recursion_reported = false;
}

// How a function name is classified at a reference.
enum proc_type : int { PTYPE_GENERIC = 1, PTYPE_SPECIFIC = 2, PTYPE_UNKNOWN = 3 };

// ---------------------------------------------------------------------------
// Symbols: declarations and host association
// ---------------------------------------------------------------------------

// A symbol counts as declared when something in its scope said what it
// is; an undeclared name refers to the host's entity of that name.
static bool was_declared(zor_symbol *sym) {
  const symbol_attribute &a = sym->attr;
  // A type given by the implicit rules is no sign of a declaration, and neither is BT_PROCEDURE.
  // Such a symbol needs one of the attributes tested below to count. zor_generic_sym and
  // procedure_kind end their outward search at the first symbol that passes this test.
  if (sym->ts.type != BT_UNKNOWN && sym->ts.type != BT_PROCEDURE && !a.implicit_type) return true;
  if (a.allocatable || a.dimension || a.external || a.intrinsic || a.optional || a.pointer ||
      a.save || a.target || a.access != ACCESS_UNKNOWN || a.intent != INTENT_UNKNOWN)
    return true;
  // PROC_EXTERNAL is left out because resolve_unknown_f gives it to names that nobody declared, so
  // it says nothing about a declaration.
  return a.proc == PROC_MODULE || a.proc == PROC_INTERNAL || a.proc == PROC_DUMMY ||
         a.proc == PROC_ST_FUNCTION;
}

// The symbol of that name in the scope `ns` itself, or none.
static zor_symbol *symbol_in(const char *name, zor_namespace *ns) {
  zor_symtree *st = zor_find_symtree(ns->sym_root, name);
  return st != nullptr ? st->n.sym : nullptr;
}

// A symbol not declared in its own scope is the host's symbol of that
// name, when a host has one; the local one is then left unused.
static void find_declaration(zor_expr *e) {
  zor_symbol *sym = e->symbol;
  if (sym == nullptr || sym->ns == nullptr) return;
  // One step outward may land on a symbol that is itself not local to its scope, so the test is
  // repeated from there. The walk ends at a local symbol, at a scope without a host, or when no
  // host knows the name; in the last case the symbol reached so far is kept.
  while (!zor_local_symbol(sym) && sym->ns != nullptr && sym->ns->parent != nullptr) {
    zor_symbol *outer = nullptr;
    for (zor_namespace *ns = sym->ns->parent; ns != nullptr && outer == nullptr; ns = ns->parent)
      outer = symbol_in(sym->name, ns);
    if (outer == nullptr || outer == sym) break;
    // The reference now counts for the outer symbol, so the abandoned one loses its usage marks.
    // It is marked resolved although nothing was resolved, since it merely repeats a name that
    // belongs to the host.
    sym->attr.used = 0;
    sym->attr.set = 0;
    sym->attr.resolved = 1;
    sym = outer;
  }
  e->symbol = sym;
}

// Whether `sym` is the procedure of the current scope or of a host.
static bool enclosing_procedure(zor_symbol *sym) {
  // The search starts at the scope being resolved, not at the scope of `sym`, so the answer
  // depends on zor_current_ns. For a function f it is true in the body of f and in procedures
  // contained in f, and false in a sibling of f.
  for (zor_namespace *ns = zor_current_ns; ns != nullptr; ns = ns->parent)
    if (ns->proc_name == sym) return true;
  return false;
}

// The scope whose implicit rules type a function's result: the function's
// own, which for a contained or module procedure is not the scope its
// symbol lives in.
static zor_namespace *own_scope(zor_symbol *res) {
  // formal_ns counts only if `res` heads that scope. Otherwise the scopes contained in the
  // symbol's own scope are searched for one headed by `res`. A function known by name alone has
  // neither, and then the implicit rules of the scope that holds the symbol apply. The result is
  // null when the symbol has no scope.
  if (res->formal_ns != nullptr && res->formal_ns->proc_name == res) return res->formal_ns;
  if (res->ns != nullptr)
    for (zor_namespace *c = res->ns->contained; c != nullptr; c = c->sibling)
      if (c->proc_name == res) return c;
  return res->ns;
}

// A function name that stands for its result variable here.
static bool own_result(zor_symbol *sym) {
  if (sym->attr.flavor != FL_PROCEDURE || sym->attr.subroutine) return false;
  // An ENTRY name counts without a look at the current scope. A plain function name must be its
  // own result, which a RESULT clause naming another variable prevents, and the reference must lie
  // inside that function.
  if (sym->attr.entry) return true;
  return sym->result == sym && enclosing_procedure(sym);
}

// ---------------------------------------------------------------------------
// Purity
// ---------------------------------------------------------------------------

bool zor_pure(zor_symbol *sym) {
  // A null `sym` asks about the procedure now being resolved, which is how function_checks uses
  // it. ELEMENTAL counts as pure here, and the answer is false where no procedure is known.
  if (sym == nullptr && zor_current_ns != nullptr) sym = zor_current_ns->proc_name;
  return sym != nullptr && (sym->attr.pure || sym->attr.elemental);
}

bool zor_elemental(zor_symbol *sym) { return sym != nullptr && sym->attr.elemental; }

// Tells whether a pure procedure must leave the variable unchanged. That holds for module and
// COMMON variables, for INTENT(IN) dummies and for any dummy of a function. Other dummies of a
// subroutine give false, since a pure subroutine may return values through them.
bool zor_impure_variable(zor_symbol *sym) {
  if (sym->attr.use_assoc || sym->attr.in_common) return true;
  if (!sym->attr.dummy) return false;
  if (sym->attr.intent == INTENT_IN) return true;
  zor_symbol *proc = sym->ns != nullptr ? sym->ns->proc_name : nullptr;
  return proc != nullptr && proc->attr.function;
}

bool zor_derived_init(zor_symbol *derived) {
  // Nested types are walked with a worklist, each type once: a type can
  // only contain itself through a POINTER component, which is skipped, but
  // a type may be reached along many paths.
  std::vector<zor_symbol *> work{derived};
  std::unordered_set<zor_symbol *> seen{derived};
  while (!work.empty()) {
    zor_symbol *d = work.back();
    work.pop_back();
    if (d == nullptr) continue;
    for (zor_component *c = d->components; c != nullptr; c = c->next) {
      if (c->initializer != nullptr) return true;
      // The initializer is tested before this line, so a POINTER component with a default value of
      // its own counts even though its type is not entered. A type is recorded as seen when it is
      // pushed, not when it is popped, so it cannot be on the worklist twice.
      if (c->ts.type == BT_DERIVED && !c->pointer && seen.insert(c->ts.derived).second)
        work.push_back(c->ts.derived);
    }
  }
  return false;
}

static bool pure_function(zor_expr *e, const char **name);

// A statement function is pure when its expression references only pure
// functions; `depth` guards against one that reaches itself.
static bool pure_expr(zor_expr *e, int depth);

// Alternate returns are passed over because u.expr holds no expression for them. The other walks
// over argument lists below make the same test before they touch u.expr.
static bool pure_actuals(zor_actual_arglist *a, int depth) {
  for (; a != nullptr; a = a->next)
    if (a->type != ARG_ALT_RETURN && !pure_expr(a->u.expr, depth)) return false;
  return true;
}

static bool pure_expr(zor_expr *e, int depth) {
  if (e == nullptr) return true;
  switch (e->type) {
    case EXPR_OP:
      return pure_expr(e->value.op.op1, depth) && pure_expr(e->value.op.op2, depth);
    case EXPR_FUNCTION: {
      // The arguments are judged before the function itself: a pure function applied to the result
      // of an impure one makes the whole expression impure.
      if (!pure_actuals(e->value.function.actual, depth)) return false;
      if (e->value.function.isym != nullptr)
        return e->value.function.isym->pure || e->value.function.isym->elemental;
      zor_symbol *s = e->symbol;
      if (s == nullptr) return false;
      if (s->attr.iproc != IPROC_NONE) return true;
      if (s->attr.proc == PROC_ST_FUNCTION) {
        // The depth rises only when the body of another statement function is entered, so deep
        // nesting of operators does not use it up. A function that refers to itself is cut off
        // once the depth reaches 65.
        if (depth > 64) return true;  // reported as recursive elsewhere
        return pure_expr(s->value, depth + 1);
      }
      return zor_pure(s);
    }
    default:
      return true;
  }
}

// Judges the function alone, not its arguments, and leaves in `*name` the name to print. An
// intrinsic binding is looked at first, then a procedure pointer, then the symbol. A pointer
// without an interface counts as impure, because nothing vouches for its target. `*name` may stay
// null, which the caller must allow for.
static bool pure_function(zor_expr *e, const char **name) {
  *name = e->value.function.name;
  if (zor_intrinsic_sym *isym = e->value.function.isym; isym != nullptr) {
    *name = isym->name;
    return isym->pure || isym->elemental;
  }
  if (zor_expr *p = e->value.function.pointer; p != nullptr) {
    zor_symbol *iface = p->ts.interface;
    if (p->symbol != nullptr) *name = p->symbol->name;
    return iface != nullptr && zor_pure(iface);
  }
  zor_symbol *s = e->symbol;
  if (s == nullptr) return true;
  if (*name == nullptr) *name = s->name;
  // Every function of the intrinsic modules (the IEEE inquiries and
  // elemental functions, C_LOC, C_FUNLOC, C_ASSOCIATED) is pure; only
  // some of their subroutines are not, and those are never referenced here.
  if (s->attr.iproc != IPROC_NONE) return true;
  if (s->attr.proc == PROC_ST_FUNCTION) return pure_expr(s->value, 0);
  return zor_pure(s);
}

// ---------------------------------------------------------------------------
// Array references
// ---------------------------------------------------------------------------

static zor_try resolve_folded(zor_expr *e);

// One start, end or stride: a scalar INTEGER for a range, converted to the
// index kind outside DATA.
static zor_try resolve_index(zor_expr *index, bool range) {
  if (index == nullptr) return SUCCESS;
  // The subscript is folded here, in the middle of a larger expression, so that check_dimension
  // finds a plain constant. With n a named constant of value 4, the subscript n+1 arrives there as
  // 5.
  if (resolve_folded(index) == FAILURE) return FAILURE;
  if (index->ts.type != BT_INTEGER) {
    zor_error("Array index at %L must be of INTEGER type", &index->where);
    return FAILURE;
  }
  // The rank matters here for the parts of a range alone. A single subscript with a rank passes,
  // because zor_resolve_array_ref turns it into a vector subscript.
  if (range && index->rank != 0) {
    zor_error("Array index at %L must be scalar", &index->where);
    return FAILURE;
  }
  if (!data_flag && index->ts.kind != zor_pointer_integer_kind()) {
    zor_typespec ts{};
    ts.type = BT_INTEGER;
    ts.kind = zor_pointer_integer_kind();
    if (zor_convert_type(index, &ts, 0) == FAILURE) return FAILURE;
  }
  return SUCCESS;
}

// A constant INTEGER value, or none.
static bignum constant_int(zor_expr *e) {
  // The number still belongs to the expression. Callers hand big_copy of it to the bi_ routines,
  // which use up their operands; that is why the intermediate results of nested calls are not
  // freed by hand. Null means that the value is not known, which is different from zero.
  if (e == nullptr || e->type != EXPR_CONSTANT || e->ts.type != BT_INTEGER) return nullptr;
  return e->value.integer;
}

// A null bound means there is no limit on that side, and a value equal to a bound is inside. `v`
// itself must not be null.
static bool outside(bignum v, bignum lower, bignum upper) {
  return (lower != nullptr && bi_compare(big_copy(v), big_copy(lower)) < 0) ||
         (upper != nullptr && bi_compare(big_copy(v), big_copy(upper)) > 0);
}

// Known violations of the bounds of dimension `d` are warnings; only a
// zero stride is an error.
static zor_try check_dimension(int d, zor_array_ref *ar, zor_array_spec *as) {
  bignum lower = constant_int(as->lower[d]);
  // In x(10,*) the second dimension has no declared extent, so its upper bound is taken as null.
  // An element there is checked against the lower bound alone, and a range there is not checked at
  // all, since the test below needs both bounds.
  bignum upper = as->type == AS_ASSUMED_SIZE && d == as->rank - 1 ? nullptr
                                                                  : constant_int(as->upper[d]);
  if (as->type != AS_EXPLICIT && as->type != AS_ASSUMED_SIZE) return SUCCESS;
  switch (ar->dimen_type[d]) {
    case DIMEN_ELEMENT: {
      bignum v = constant_int(ar->start[d]);
      if (v != nullptr && outside(v, lower, upper))
        zor_warning(108, "Array reference at %L is out of bounds", &ar->where[d]);
      return SUCCESS;
    }
    case DIMEN_RANGE: {
      bignum stride = ar->stride[d] != nullptr ? constant_int(ar->stride[d]) : nullptr;
      if (stride != nullptr && bi_is_zero(big_copy(stride))) {
        zor_error("Illegal stride of zero at %L", &ar->where[d]);
        return FAILURE;
      }
      // An omitted start or end stands for the declared bound: for an array declared a(3:10), the
      // section a(:5) starts at 3. A bound that was written but is not constant gives null and
      // ends the check.
      bignum start = ar->start[d] != nullptr ? constant_int(ar->start[d]) : lower;
      bignum end = ar->end[d] != nullptr ? constant_int(ar->end[d]) : upper;
      bool have_stride = ar->stride[d] == nullptr || stride != nullptr;
      if (start == nullptr || end == nullptr || !have_stride || lower == nullptr ||
          upper == nullptr)
        return SUCCESS;
      bignum step = stride != nullptr ? big_copy(stride) : int_to_bi(1);
      // The trip count gives the last element really touched, which may lie before the written
      // end. For a(1:12:4) it is (12-1+4)/4 = 3, so the last subscript is 1+4*2 = 9 and an array
      // of ten elements draws no warning. For a(5:1) the count is 1-5+1 = -3; such a section is
      // empty, and its bounds do not matter.
      bignum trip = bi_divide(bi_add(bi_subtract(big_copy(end), big_copy(start)), big_copy(step)),
                              big_copy(step));
      if (bi_compare(big_copy(trip), int_to_bi(0)) > 0) {
        bignum last = bi_add(big_copy(start),
                             bi_multiply(big_copy(step), bi_subtract(big_copy(trip), int_to_bi(1))));
        if (outside(start, lower, upper) || outside(last, lower, upper))
          zor_warning(108, "Array reference at %L is out of bounds", &ar->where[d]);
        big_free(last);
      }
      big_free(trip);
      big_free(step);
      return SUCCESS;
    }
    case DIMEN_VECTOR:
    case DIMEN_UNKNOWN:
      return SUCCESS;
  }
  zor_internal_error("check_dimension(): Bad array reference");
}

// Subscripts are resolved first, since an open dimension can be settled only by the rank of its
// subscript; the type of the whole reference then follows from its dimensions, and the checks
// against `as` come last. In a(2,v,:) with v a vector the dimensions become element, vector and
// range, so the reference is a section. A null `as` skips the checks of rank and bounds.
zor_try zor_resolve_array_ref(zor_array_ref *ar, zor_array_spec *as, zor_locus *where) {
  for (int d = 0; d < ar->dimen && d < ZOR_MAX_DIMENSIONS; d++) {
    bool range = ar->dimen_type[d] == DIMEN_RANGE;
    if (resolve_index(ar->start[d], range) == FAILURE ||
        resolve_index(ar->end[d], range) == FAILURE ||
        resolve_index(ar->stride[d], range) == FAILURE)
      return FAILURE;
    if (ar->dimen_type[d] == DIMEN_UNKNOWN) {
      zor_expr *s = ar->start[d];
      if (s == nullptr || s->rank == 0) {
        ar->dimen_type[d] = DIMEN_ELEMENT;
      } else if (s->rank == 1) {
        ar->dimen_type[d] = DIMEN_VECTOR;
      } else if (s->rank > 1) {
        zor_error("Array index at %L is an array of rank %d", &s->where, s->rank);
        return FAILURE;
      }
    }
  }
  if (ar->type == AR_UNKNOWN) {
    ar->type = AR_ELEMENT;
    for (int d = 0; d < ar->dimen && d < ZOR_MAX_DIMENSIONS; d++)
      if (ar->dimen_type[d] == DIMEN_RANGE || ar->dimen_type[d] == DIMEN_VECTOR)
        ar->type = AR_SECTION;
  }
  // A full reference has no subscripts to compare with the specification. For the others the count
  // of subscripts is compared first, because check_dimension indexes the bounds of `as` by the
  // same `d`.
  if (ar->type != AR_FULL && as != nullptr) {
    if (ar->dimen != as->rank) {
      zor_error("Rank mismatch in array reference at %L (%d/%d)", where, ar->dimen, as->rank);
      return FAILURE;
    }
    for (int d = 0; d < ar->dimen && d < ZOR_MAX_DIMENSIONS; d++)
      if (check_dimension(d, ar, as) == FAILURE) return FAILURE;
  }
  // The first loop tests the rank of dimensions that were still open. This one covers dimensions
  // that were marked as vectors before the call.
  for (int d = 0; d < ar->dimen && d < ZOR_MAX_DIMENSIONS; d++)
    if (ar->dimen_type[d] == DIMEN_VECTOR && ar->start[d] != nullptr &&
        ar->start[d]->rank > 1) {
      zor_error("Vector subscript at %L must be of rank one", &ar->start[d]->where);
      return FAILURE;
    }
  return SUCCESS;
}

// The rank of one part reference: a section counts its ranges and vectors.
static int part_rank(const zor_array_ref *ar, const zor_array_spec *as) {
  // A full reference takes its rank from the specification, and without one the answer is -1 for
  // unknown. An element reference has rank 0, and a(2,:,v) has rank 2.
  if (ar->type == AR_FULL) return as != nullptr ? as->rank : -1;
  if (ar->type != AR_SECTION) return 0;
  int rank = 0;
  for (int d = 0; d < ar->dimen && d < ZOR_MAX_DIMENSIONS; d++)
    if (ar->dimen_type[d] == DIMEN_RANGE || ar->dimen_type[d] == DIMEN_VECTOR) rank++;
  return rank;
}

// Reads the rank off the chain without checking or changing it. Arrays count through their array
// references, so a bare array name gives 0 until resolve_ref has added the full reference. The
// last part with a nonzero rank decides, which is enough because resolve_ref admits just one. The
// answer is -1 where the rank is not known.
int zor_variable_rank(zor_expr *e) {
  if (e->symbol == nullptr) return -1;
  zor_array_spec *as = e->symbol->as;
  int rank = 0;
  for (zor_ref *r = e->ref; r != nullptr; r = r->next) {
    switch (r->type) {
      case REF_ARRAY:
        if (r->u.ar.type == AR_UNKNOWN) return -1;
        if (int n = part_rank(&r->u.ar, as); n != 0) rank = n;
        as = nullptr;
        break;
      case REF_COMPONENT:
        as = r->u.c.component != nullptr ? r->u.c.component->as : nullptr;
        break;
      default:
        break;
    }
  }
  return rank;
}

// ---------------------------------------------------------------------------
// Substrings and reference chains
// ---------------------------------------------------------------------------

static zor_try substring_bound(zor_expr *b, const char *which) {
  // An omitted bound is accepted. A given one is folded at once, because resolve_substring
  // compares its value.
  if (b == nullptr) return SUCCESS;
  if (resolve_folded(b) == FAILURE) return FAILURE;
  if (b->ts.type != BT_INTEGER) {
    zor_error("Substring %s index at %L must be of type INTEGER", which, &b->where);
    return FAILURE;
  }
  if (b->rank != 0) {
    zor_error("Substring %s index at %L must be scalar", which, &b->where);
    return FAILURE;
  }
  return SUCCESS;
}

// Checks the constant bounds of a substring against the length stored in the reference, so
// u.ss.length has to be set before the call. A null or non-constant length turns off the test of
// the end.
static zor_try resolve_substring(zor_ref *ref) {
  zor_expr *start = ref->u.ss.start, *end = ref->u.ss.end;
  if (substring_bound(start, "start") == FAILURE || substring_bound(end, "end") == FAILURE)
    return FAILURE;
  zor_charlen *cl = ref->u.ss.length;
  bignum len = cl != nullptr ? constant_int(cl->length) : nullptr;
  bignum e = constant_int(end), s = constant_int(start);
  // An empty substring may have bounds outside the string. For a string of length 10, (3:12) is an
  // error, but (12:11) is accepted because its start lies after its end. If the start is not
  // known, an end beyond the length is still reported.
  if (e != nullptr && len != nullptr && bi_compare(big_copy(e), big_copy(len)) > 0 &&
      (s == nullptr || bi_compare(big_copy(s), big_copy(e)) <= 0)) {
    zor_error("Substring end index at %L is out of bounds", &end->where);
    return FAILURE;
  }
  // This needs both bounds to be known, for the same reason: (0:3) is an error, while (0:-1) is
  // empty and passes.
  if (s != nullptr && e != nullptr && bi_compare(big_copy(s), int_to_bi(1)) < 0 &&
      bi_compare(big_copy(s), big_copy(e)) <= 0) {
    zor_error("Substring start index at %L is less than one", &start->where);
    return FAILURE;
  }
  return SUCCESS;
}

// A reference `x(a:b)` to a CHARACTER scalar is a substring.
static zor_try array_to_substring(zor_ref *r, zor_charlen *cl) {
  zor_array_ref *ar = &r->u.ar;
  if (ar->dimen != 1 || ar->dimen_type[0] != DIMEN_RANGE || ar->stride[0] != nullptr) {
    zor_error("Syntax error in substring reference at %L", &r->where);
    return FAILURE;
  }
  // The bounds are taken out before anything is written to u.ss, because u.ar and u.ss are
  // alternative contents of the same reference.
  zor_expr *start = ar->start[0], *end = ar->end[0];
  r->type = REF_SUBSTRING;
  r->u.ss.start = start;
  r->u.ss.end = end;
  r->u.ss.length = cl;
  return SUCCESS;
}

// A full reference inserted before `*link`.
static zor_ref *insert_full_ref(zor_ref **link, const zor_locus *where) {
  // `link` is the address of the pointer that leads to the current reference, be it e->ref or the
  // `next` of the reference before it, so inserting at the head of the chain needs no case of its
  // own.
  zor_ref *full = zor_full_ref(where);
  full->next = *link;
  *link = full;
  return full;
}

// The first part with a rank sets `*seen`, and a second one is an error: a(:)%b(2) passes,
// a(:)%b(:) does not. One flag must serve the whole chain.
static zor_try nonzero_part(bool *seen, int rank, const zor_locus *where) {
  if (rank == 0) return SUCCESS;
  if (*seen) {
    zor_error("Only one part-reference with nonzero rank can be specified at %L", where);
    return FAILURE;
  }
  *seen = true;
  return SUCCESS;
}

static zor_component *find_component(zor_symbol *derived, const char *name) {
  // Comparing the addresses first saves the strcmp when both names are the same stored string; the
  // strcmp is still needed for equal names stored apart.
  for (zor_component *c = derived->components; c != nullptr; c = c->next)
    if (c->name == name || strcmp(c->name, name) == 0) return c;
  return nullptr;
}

// `cas` is null if the part has no coarray specification, and also after an earlier coarray
// reference used it up. In contrast to check_dimension, a constant subscript outside its bounds is
// an error here, not a warning.
static zor_try resolve_coarray_ref(zor_ref *r, zor_coarray_spec *cas) {
  if (cas == nullptr) {
    zor_error("Unexpected coarray reference in expression at %L", &r->where);
    return FAILURE;
  }
  if (r->u.car.dimen != cas->rank) {
    zor_error("Corank reference mismatch (%d/%d) at %L", r->u.car.dimen, cas->rank, &r->where);
    return FAILURE;
  }
  for (int d = 0; d < r->u.car.dimen && d < ZOR_MAX_DIMENSIONS; d++) {
    zor_expr *x = r->u.car.element[d];
    if (resolve_folded(x) == FAILURE) return FAILURE;
    // A deferred coarray has no bounds yet, so its subscripts are resolved but not compared.
    if (cas->type == CAS_DEFERRED) continue;
    bignum v = constant_int(x);
    bignum lower = constant_int(cas->lower[d]);
    bignum upper = constant_int(cas->upper[d]);
    if (v != nullptr && outside(v, lower, upper)) {
      zor_error("Coarray reference out of bounds at %L", &r->where);
      return FAILURE;
    }
  }
  return SUCCESS;
}

// A component is private when it says so, or when it says nothing and a
// PRIVATE statement in its type made private the default.
static bool private_component(const zor_symbol *derived, const zor_component *c) {
  return c->access == ACCESS_PRIVATE ||
         (c->access == ACCESS_UNKNOWN && derived->component_access == ACCESS_PRIVATE);
}

static bool private_components(const zor_symbol *derived) {
  for (const zor_component *c = derived->components; c != nullptr; c = c->next)
    if (private_component(derived, c)) return true;
  return false;
}

// Walks the chain with the current specification and type, types the
// expression and sets its rank.
static zor_try resolve_ref(zor_expr *e) {
  // These locals describe the part reached so far. A non-null `as` means an array that no
  // reference has subscripted yet; an array reference clears it, and a component reference
  // replaces it with that of the component. `ts` and `cas` move along the chain in the same way.
  // The expression's own type and rank are written only after the whole chain has passed.
  zor_symbol *sym = e->symbol;
  zor_array_spec *as = sym->as;
  zor_coarray_spec *cas = sym->cas;
  zor_typespec ts = sym->ts;
  if (ts.type == BT_UNKNOWN) ts = e->ts;
  int rank = 0;
  bool seen = false;
  bool local_type = !sym->attr.use_assoc;
  zor_ref **link = &e->ref;
  // `link` stays one step behind `r` and addresses the pointer that leads to it. When the loop
  // ends it addresses the null at the end of the chain, which is where the closing full reference
  // is attached.
  for (zor_ref *r = e->ref; r != nullptr; link = &r->next, r = r->next) {
    switch (r->type) {
      case REF_ARRAY:
        if (as != nullptr) {
          if (zor_resolve_array_ref(&r->u.ar, as, &r->where) == FAILURE) return FAILURE;
          int n = part_rank(&r->u.ar, as);
          if (nonzero_part(&seen, n, &r->where) == FAILURE) return FAILURE;
          if (n != 0) rank = n;
          as = nullptr;
          break;
        }
        // With no array specification left, c(2:4) on a CHARACTER part can only mean a substring,
        // so the reference is rewritten in place. The declared length goes into the reference for
        // the check of the end, and the type then gets the unknown length, because the result is
        // as long as its bounds say.
        if (ts.type == BT_CHARACTER && !seen) {
          if (array_to_substring(r, ts.cl) == FAILURE) return FAILURE;
          if (resolve_substring(r) == FAILURE) return FAILURE;
          ts.cl = zor_unknown_charlen;
          break;
        }
        zor_error("Unexpected array reference at %L.", &r->where);
        return FAILURE;
      case REF_COMPONENT: {
        if (as != nullptr) {
          // In arr%x with arr an array, the missing subscripts are made explicit, so the chain
          // reads as arr(:,:)%x for rank 2 and the expression has rank 2. `link` moves to the
          // pointer that now leads to `r`.
          zor_ref *full = insert_full_ref(link, &r->where);
          link = &full->next;
          if (nonzero_part(&seen, as->rank, &r->where) == FAILURE) return FAILURE;
          rank = as->rank;
          as = nullptr;
        }
        if (ts.type != BT_DERIVED || ts.derived == nullptr) {
          zor_error("Unexpected component reference at %L", &r->where);
          return FAILURE;
        }
        zor_symbol *derived = zor_use_derived(ts.derived);
        if (derived == nullptr) derived = ts.derived;
        bool private_type = derived->attr.use_assoc && private_components(derived);
        if (private_type && !local_type) {
          zor_error("Cannot reference PRIVATE components at %L", &r->where);
          return FAILURE;
        }
        zor_component *c = find_component(derived, r->u.c.name);
        if (c == nullptr) {
          zor_error("Element '%s' at %L is not a member of the '%s' structure", r->u.c.name,
                    &r->where, derived->name);
          return FAILURE;
        }
        if (derived->attr.use_assoc && private_component(derived, c)) {
          zor_error("Component '%s' at %L is a PRIVATE component of '%s'", c->name, &r->where,
                    derived->name);
          return FAILURE;
        }
        // A part such as a(:)%p with p a POINTER would pick out a separate target for every
        // element of a, and those targets need not lie at regular distances. The ALLOCATABLE test
        // below excludes the same situation.
        if (seen && c->pointer) {
          zor_error("Component to the right of a part reference with nonzero rank must not "
                    "have the POINTER attribute at %L",
                    &r->where);
          return FAILURE;
        }
        if (seen && c->allocatable) {
          zor_error("Component to the right of a part reference with nonzero rank must not "
                    "have the ALLOCATABLE attribute at %L",
                    &r->where);
          return FAILURE;
        }
        // The component found is stored in the reference, because zor_variable_rank and
        // pointer_or_target read it there instead of searching by name again. From here on the
        // walk works with the type and specifications of the component.
        r->u.c.sym = derived;
        r->u.c.component = c;
        ts = c->ts;
        as = c->as;
        cas = c->cas;
        break;
      }
      case REF_SUBSTRING:
        if (ts.type != BT_CHARACTER) {
          zor_error("Substring reference at %L must follow a CHARACTER variable", &r->where);
          return FAILURE;
        }
        if (as != nullptr) {
          zor_error("Substring reference at %L must follow a scalar variable", &r->where);
          return FAILURE;
        }
        // A length that is already present is kept. It has to be filled in before
        // resolve_substring, which compares the end with it, and before ts.cl is given up two
        // lines below.
        if (r->u.ss.length == nullptr) r->u.ss.length = ts.cl;
        if (resolve_substring(r) == FAILURE) return FAILURE;
        ts.cl = zor_unknown_charlen;
        break;
      case REF_COARRAY:
        if (resolve_coarray_ref(r, cas) == FAILURE) return FAILURE;
        cas = nullptr;
        break;
    }
  }
  // A specification still unused at the end means that the last part is a whole array. It gets an
  // explicit full reference, so later code can tell a whole array by its AR_FULL reference.
  if (as != nullptr) {
    zor_ref *full = zor_full_ref(&e->where);
    *link = full;
    if (nonzero_part(&seen, as->rank, &e->where) == FAILURE) return FAILURE;
    rank = as->rank;
  }
  e->ts = ts;
  e->rank = rank;
  return SUCCESS;
}

// ---------------------------------------------------------------------------
// Variables
// ---------------------------------------------------------------------------

// The last subscript of a reference to an assumed-size array leaves the
// size unknown when it is whole or a range without upper bound.  Only the
// whole array may be passed on as an actual argument: a section must give
// its last upper bound wherever it appears.
static bool size_unknown(zor_expr *e) {
  zor_symbol *sym = e->symbol;
  if (sym->as == nullptr || sym->as->type != AS_ASSUMED_SIZE) return false;
  zor_ref *r = e->ref;
  if (r == nullptr || r->type != REF_ARRAY) return false;
  // For x declared x(10,*), f(x) passes because the node of x is itself the argument, while f(x+1)
  // fails because there x is just an operand. The test works on the reference that resolve_ref
  // adds to a bare name, so it has to run after resolve_ref.
  if (r->u.ar.type == AR_FULL) return e != direct_actual;
  if (r->u.ar.type != AR_SECTION) return false;
  // Only the last dimension lacks a declared extent. x(:,1:5) and x(:,2) are accepted, and x(:,1:)
  // is not.
  int last = r->u.ar.dimen - 1;
  return last >= 0 && last < ZOR_MAX_DIMENSIONS && r->u.ar.dimen_type[last] == DIMEN_RANGE &&
         r->u.ar.end[last] == nullptr;
}

// The shape of a whole reference or section, when every extent is known.
static void set_shape(zor_expr *e) {
  // The shape is all or nothing. If the second extent of a(3,n) is unknown, the first one is
  // released again and the shape stays null, so readers of a non-null shape may use any of its
  // extents. A shape that is already recorded is kept.
  if (e->rank <= 0 || e->shape != nullptr) return;
  bignum extents[ZOR_MAX_DIMENSIONS];
  for (int d = 0; d < e->rank && d < ZOR_MAX_DIMENSIONS; d++) {
    extents[d] = zor_array_dimen_size(e, d);
    if (extents[d] == nullptr) {
      for (int k = 0; k < d; k++) big_free(extents[k]);
      return;
    }
  }
  // The pool keeps its numbers permanent until it is released.
  e->shape = zor_get_shape(e->rank);
  for (int d = 0; d < e->rank; d++) e->shape[d] = big_permanent(big_clone(extents[d]));
}

// Binds the name to its declaration, decides whether a procedure name may stand here, makes sure
// the symbol has a type, and then lets resolve_ref type the expression. The type has to come
// before resolve_ref, which copies it from the symbol. A nonzero `used` also records the usage of
// the symbol.
zor_try zor_resolve_variable(zor_expr *e, int used) {
  if (e->symbol == nullptr) return SUCCESS;
  find_declaration(e);
  zor_symbol *sym = e->symbol;
  if (resolve_symbol(sym) == FAILURE) return FAILURE;

  sym_flavor fl = sym->attr.flavor;
  bool procedure_value = false;
  // A procedure name has three ways to go. A function's own result continues as a variable. A name
  // with any of the marks tested below is a procedure value or an error. A name with none of these
  // marks continues as a variable too.
  if (fl == FL_PROCEDURE) {
    if (own_result(sym)) {
      // the function's result variable
    } else if (sym->attr.subroutine || e->ref != nullptr || sym->ts.type == BT_PROCEDURE ||
               sym->attr.external || sym->attr.dummy || sym->attr.intrinsic ||
               sym->attr.proc != PROC_UNKNOWN) {
      // A procedure name stands for the procedure only as an actual
      // argument, or as a procedure pointer.
      procedure_value = e->ref == nullptr && (e == direct_actual || sym->attr.pointer);
      if (!procedure_value) {
        zor_error("Symbol '%s' at %L is not a variable", sym->name, &e->where);
        return FAILURE;
      }
    }
  } else if (fl != FL_VARIABLE && fl != FL_PARAMETER && fl != FL_UNKNOWN) {
    zor_error("Symbol '%s' at %L is not a variable", sym->name, &e->where);
    return FAILURE;
  }

  if (used) zor_set_usage(sym, nullptr, 0, 1);

  // A procedure value is finished here, with rank 0. Going on would give the name an implicit type
  // and add a full reference if the function's result is an array.
  if (procedure_value) {
    e->ts.type = BT_PROCEDURE;
    e->rank = 0;
    if (sym->attr.function || sym->attr.subroutine) {
      zor_symtree *g = nullptr;
      // A generic name stands for a set of procedures and cannot itself be passed. It is accepted
      // if the symbol also shows a procedure of its own, through its procedure class, its
      // interface or EXTERNAL.
      for (zor_namespace *ns = sym->ns; ns != nullptr && g == nullptr; ns = ns->parent)
        g = zor_find_symtree(ns->generic_root, sym->name);
      if (g != nullptr && sym->attr.proc == PROC_UNKNOWN && sym->attr.if_source == IFSRC_UNKNOWN &&
          !sym->attr.external) {
        zor_error("Generic dummy procedure '%s' at %L must also be a specific name", sym->name,
                  &e->where);
        return FAILURE;
      }
    }
    return SUCCESS;
  }

  if (sym->ts.type == BT_UNKNOWN && sym->attr.flavor != FL_PROCEDURE &&
      zor_set_default_type(sym, 1, sym->ns) == FAILURE)
    return FAILURE;
  // The type of a function belongs to its result, so the result is typed first, by the rules of
  // the function's own scope, where an IMPLICIT statement may differ from the one outside. It is
  // then copied to the function symbol, because resolve_ref starts from that symbol's type.
  if (sym->ts.type == BT_UNKNOWN && sym->attr.flavor == FL_PROCEDURE) {
    zor_symbol *res = sym->result != nullptr ? sym->result : sym;
    if (res->ts.type == BT_UNKNOWN && zor_set_default_type(res, 1, own_scope(res)) == FAILURE)
      return FAILURE;
    if (res != sym && sym->ts.type == BT_UNKNOWN) sym->ts = res->ts;
  }
  if (resolve_ref(e) == FAILURE) return FAILURE;
  if (size_unknown(e)) {
    zor_error("Size of assumed size array is unknown at %L", &e->where);
    return FAILURE;
  }
  if (e->rank < 0) e->rank = zor_variable_rank(e);
  return SUCCESS;
}

// ---------------------------------------------------------------------------
// Bare names (actual arguments) and constants
// ---------------------------------------------------------------------------

static zor_try resolve_procedure_actual(zor_expr *e);

// Settles a bare name by the flavor of its symbol. Data names and a function's own result go on as
// variables, other procedure names are checked as procedure arguments, and any other flavor is an
// error. The node becomes EXPR_VARIABLE beforehand, which is the type resolve_procedure_actual
// looks for when it marks the expression as a procedure.
static zor_try resolve_unknown_expr(zor_expr *e) {
  find_declaration(e);
  zor_symbol *sym = e->symbol;
  if (sym == nullptr) zor_internal_error("resolve_unknown_expr(): bad flavor");
  if (resolve_symbol(sym) == FAILURE) return FAILURE;
  e->type = EXPR_VARIABLE;
  const char *what = nullptr;
  switch (sym->attr.flavor) {
    case FL_UNKNOWN:
    case FL_VARIABLE:
    case FL_PARAMETER:
      return zor_resolve_variable(e, 1);
    case FL_PROCEDURE:
      if (own_result(sym)) return zor_resolve_variable(e, 1);
      return resolve_procedure_actual(e);
    case FL_PROGRAM: what = "PROGRAM"; break;
    case FL_NAMELIST: what = "NAMELIST"; break;
    case FL_BLOCK_DATA: what = "BLOCK DATA"; break;
    case FL_MODULE: what = "MODULE"; break;
    case FL_LABEL: what = "Label"; break;
    case FL_DERIVED: what = "Derived type"; break;
  }
  if (what == nullptr) zor_internal_error("resolve_unknown_expr(): bad flavor");
  zor_error("%s '%s' at %L cannot be used as an actual argument", what, sym->name, &e->where);
  return FAILURE;
}

// Only a CHARACTER constant may carry a reference, and only a single one: 'abcdef'(2:3) turns the
// node into EXPR_SUBSTRING. The bounds may come as an array range or as a substring reference
// already, and both forms are accepted.
static zor_try resolve_constant(zor_expr *e) {
  if (e->ref == nullptr) return SUCCESS;
  if (e->ts.type != BT_CHARACTER || e->ref->next != nullptr || e->ref->type != REF_ARRAY) {
    if (e->ts.type == BT_CHARACTER && e->ref->type == REF_SUBSTRING && e->ref->next == nullptr) {
      e->type = EXPR_SUBSTRING;
      return resolve_substring(e->ref);
    }
    zor_error("Syntax error in variable reference at %L", &e->ref->where);
    return FAILURE;
  }
  // The length of the constant is handed to the reference before ts.cl is given up, since
  // resolve_substring checks the end against it.
  if (array_to_substring(e->ref, e->ts.cl) == FAILURE) return FAILURE;
  e->type = EXPR_SUBSTRING;
  e->ts.cl = zor_unknown_charlen;
  return resolve_substring(e->ref);
}

// ---------------------------------------------------------------------------
// Operators
// ---------------------------------------------------------------------------

static bool implied_do(const zor_expr *e) {
  if (e->type != EXPR_ARRAY) return false;
  for (const zor_constructor *c = e->value.constructor.c; c != nullptr; c = c->next)
    if (c->iterator != nullptr) return true;
  return false;
}

// A constant, or a named constant that folding replaces by its value.
static bool foldable(zor_expr *e) {
  return zor_is_constant_expr(e) || (e->type == EXPR_VARIABLE && e->symbol != nullptr &&
                                     e->symbol->attr.flavor == FL_PARAMETER);
}

// These names serve the conformance check in resolve_operator, which runs only after the operand
// types were accepted. A user operator does not get here, because operator_types answers BAD_USER
// for it. A new binary operator needs a case here.
static const char *binary_op_name(zor_intrinsic_op op) {
  switch (op) {
    case INTRINSIC_PLUS: return "ADDITION operation";
    case INTRINSIC_MINUS: return "SUBTRACTION operation";
    case INTRINSIC_TIMES: return "MULTIPLICATION operation";
    case INTRINSIC_DIVIDE: return "DIVISION operation";
    case INTRINSIC_POWER: return "POWER operation";
    case INTRINSIC_CONCAT: return "CONCATENATION operation";
    case INTRINSIC_AND: return ".AND. operation";
    case INTRINSIC_OR: return ".OR. operation";
    case INTRINSIC_EQV: return ".EQV. operation";
    case INTRINSIC_NEQV: return ".NEQV. operation";
    case INTRINSIC_EQ: return ".EQ. operation";
    case INTRINSIC_NE: return ".NE. operation";
    case INTRINSIC_GT: return ".GT. operation";
    case INTRINSIC_GE: return ".GE. operation";
    case INTRINSIC_LT: return ".LT. operation";
    case INTRINSIC_LE: return ".LE. operation";
    default: zor_internal_error("binary_op_name(): Bad operator");
  }
}

static const char *op_name(zor_expr *e) {
  if (e->value.op.operator_ == INTRINSIC_USER && e->value.op.uop != nullptr)
    return e->value.op.uop->name;
  return zor_op2string(e->value.op.operator_);
}

// A typeless BOZ operand becomes an ordinary constant of its kind.
static void settle_boz(zor_expr **op) {
  zor_expr *x = *op;
  if (x == nullptr || x->type != EXPR_CONSTANT || x->ts.type != BT_INTEGER ||
      !x->value.integer->typeless)
    return;
  // The constant is built for the type its node already has, so the type rules see an ordinary
  // INTEGER operand afterwards. If no constant results, the operand stays typeless. The position
  // is carried over so that later messages point at the source text.
  zor_expr *r = zor_assign_boz(&x->ts, x);
  if (r == nullptr) return;
  r->where = x->where;
  zor_replace_expr(x, r);
}

// Why the type rule of the operator failed, reported when no defined
// operator takes the expression.
enum type_failure : int {
  TYPE_OK,
  BAD_UNARY,
  BAD_BINARY,
  BAD_CONCAT,
  BAD_LOGICAL,
  BAD_NOT,
  BAD_COMPARISON,
  BAD_COMPLEX_COMPARISON,
  BAD_USER,
  // This one comes from resolve_operator itself, which compares the ranks once operator_types has
  // accepted the types.
  BAD_RANKS
};

// The IEEE modules define == and /= for their class and rounding-mode
// types.
static bool ieee_comparable(const zor_typespec &a, const zor_typespec &b) {
  if (a.type != BT_DERIVED || b.type != BT_DERIVED || a.derived == nullptr ||
      b.derived == nullptr)
    return false;
  internal_type t = a.derived->attr.itype;
  // Both sides must have the same internal type: a class value cannot be compared with a rounding
  // mode.
  return (t == ITYPE_IEEE_CLASS || t == ITYPE_IEEE_ROUND) && b.derived->attr.itype == t;
}

// A CHARACTER result of known length from two known lengths.
static zor_charlen *concat_length(zor_expr *a, zor_expr *b) {
  bignum la = a->ts.cl != nullptr ? constant_int(a->ts.cl->length) : nullptr;
  bignum lb = b->ts.cl != nullptr ? constant_int(b->ts.cl->length) : nullptr;
  if (la == nullptr || lb == nullptr) return zor_unknown_charlen;
  bignum sum = bi_add(big_copy(la), big_copy(lb));
  // A sum of fewer than 31 bits fits a 32-bit int; a larger one is treated as an unknown length
  // instead of being cut off. 'ab'//'cde' gives 2+3 = 5, stored in a new length node so that the
  // lengths of the operands are not touched.
  bool fits = bi_bits(big_copy(sum)) < 31;
  int n = fits ? bi_to_int(big_copy(sum)) : 0;
  big_free(sum);
  if (!fits) return zor_unknown_charlen;
  zor_charlen *cl = zor_get_charlen();
  cl->length = zor_int_expr(n);
  return cl;
}

// Applies the intrinsic type rules and returns a reason instead of printing an error, because a
// defined operator may still take the operands. Failures are returned before `e` or its operands
// are converted, so the search for a defined operator sees the operands with their own types. The
// operands must be resolved already.
static type_failure operator_types(zor_expr *e) {
  zor_expr *op1 = e->value.op.op1, *op2 = e->value.op.op2;
  zor_intrinsic_op op = e->value.op.operator_;
  switch (op) {
    case INTRINSIC_UPLUS:
    case INTRINSIC_UMINUS:
      if (!zor_numeric_type(op1->ts.type)) return BAD_UNARY;
      e->ts = op1->ts;
      return TYPE_OK;
    case INTRINSIC_PAREN:
      e->ts = op1->ts;
      return TYPE_OK;
    case INTRINSIC_PLUS:
    case INTRINSIC_MINUS:
    case INTRINSIC_TIMES:
    case INTRINSIC_DIVIDE:
    case INTRINSIC_POWER:
      if (!zor_numeric_type(op1->ts.type) || !zor_numeric_type(op2->ts.type)) return BAD_BINARY;
      zor_type_convert_binary(e);
      return TYPE_OK;
    case INTRINSIC_CONCAT:
      if (op1->ts.type != BT_CHARACTER || op2->ts.type != BT_CHARACTER ||
          op1->ts.kind != op2->ts.kind)
        return BAD_CONCAT;
      e->ts.type = BT_CHARACTER;
      e->ts.kind = op1->ts.kind;
      e->ts.cl = concat_length(op1, op2);
      return TYPE_OK;
    case INTRINSIC_AND:
    case INTRINSIC_OR:
    case INTRINSIC_EQV:
    case INTRINSIC_NEQV:
      if (op1->ts.type != BT_LOGICAL || op2->ts.type != BT_LOGICAL) return BAD_LOGICAL;
      zor_type_convert_binary(e);
      return TYPE_OK;
    case INTRINSIC_NOT:
      if (op1->ts.type != BT_LOGICAL) return BAD_NOT;
      e->ts = op1->ts;
      return TYPE_OK;
    case INTRINSIC_GT:
    case INTRINSIC_GE:
    case INTRINSIC_LT:
    case INTRINSIC_LE:
      // Complex numbers have no order, so the four ordering operators reject them here. The
      // remaining rules are shared with == and /=, which do accept COMPLEX operands.
      if (op1->ts.type == BT_COMPLEX || op2->ts.type == BT_COMPLEX)
        return BAD_COMPLEX_COMPARISON;
      [[fallthrough]];
    case INTRINSIC_EQ:
    case INTRINSIC_NE: {
      bool ordering = op != INTRINSIC_EQ && op != INTRINSIC_NE;
      if (op1->ts.type == BT_CHARACTER && op2->ts.type == BT_CHARACTER) {
        if (op1->ts.kind != op2->ts.kind) return BAD_COMPARISON;
      } else if (zor_numeric_type(op1->ts.type) && zor_numeric_type(op2->ts.type)) {
        zor_type_convert_binary(e);
      } else if (!ordering && ieee_comparable(op1->ts, op2->ts)) {
        // compared as values of the class type
      } else {
        return BAD_COMPARISON;
      }
      // The conversion has left the common type of the operands in e->ts, but the result of a
      // comparison is LOGICAL. In 1 < 2.5 the operands are compared as REAL, and the expression
      // gets the default logical kind.
      zor_clear_ts(&e->ts);
      e->ts.type = BT_LOGICAL;
      e->ts.kind = zor_default_logical_kind();
      return TYPE_OK;
    }
    case INTRINSIC_USER:
      return BAD_USER;
    default:
      zor_internal_error("resolve_operator(): Bad intrinsic");
  }
}

static void report_type_failure(zor_expr *e, type_failure why) {
  zor_expr *op1 = e->value.op.op1, *op2 = e->value.op.op2;
  const char *name = op_name(e);
  switch (why) {
    case BAD_UNARY:
      zor_error("Operand of unary numeric operator '%s' at %L is %s", name, &e->where,
                zor_typename(&op1->ts));
      break;
    case BAD_BINARY:
      zor_error("Operands of binary numeric operator '%s' at %L are %s/%s", name, &e->where,
                zor_typename(&op1->ts), zor_typename(&op2->ts));
      break;
    case BAD_CONCAT:
      zor_error("Operands of string concatenation operator at %L are %s/%s", &e->where,
                zor_typename(&op1->ts), zor_typename(&op2->ts));
      break;
    case BAD_LOGICAL:
      zor_error("Operands of logical operator '%s' at %L are %s/%s", name, &e->where,
                zor_typename(&op1->ts), zor_typename(&op2->ts));
      break;
    case BAD_NOT:
      zor_error("Operand of .NOT. operator at %L is %s", &e->where, zor_typename(&op1->ts));
      break;
    case BAD_COMPARISON:
      zor_error("Operands of comparison operator '%s' at %L are %s/%s", name, &e->where,
                zor_typename(&op1->ts), zor_typename(&op2->ts));
      break;
    case BAD_COMPLEX_COMPARISON:
      zor_error("COMPLEX quantities cannot be compared at %L", &e->where);
      break;
    case BAD_USER:
      // A user operator may be unary, and then there is no second operand whose type could be
      // printed.
      if (op2 != nullptr)
        zor_error("Operands of user operator '%s' at %L are %s/%s", name, &e->where,
                  zor_typename(&op1->ts), zor_typename(&op2->ts));
      else
        zor_error("Operand of user operator '%s' at %L is %s", name, &e->where,
                  zor_typename(&op1->ts));
      break;
    case BAD_RANKS:
      zor_error("Inconsistent ranks for operator at %L", &e->where);
      break;
    case TYPE_OK:
      break;
  }
}

// NULL() shows up either as a node type of its own or as a function reference bound to the
// intrinsic. The second form is recognised only once isym is set, so the test belongs after
// resolution.
static bool is_null(zor_expr *x) {
  return x != nullptr &&
         (x->type == EXPR_NULL ||
          (x->type == EXPR_FUNCTION && x->value.function.isym != nullptr &&
           x->value.function.isym->id == ZOR_ISYM_NULL));
}

static zor_try resolve_operator(zor_expr *e) {
  zor_intrinsic_op op = e->value.op.operator_;
  // The test for a missing second operand covers a user operator applied to one operand, which its
  // operator code alone does not reveal.
  bool unary = op == INTRINSIC_UPLUS || op == INTRINSIC_UMINUS || op == INTRINSIC_NOT ||
               op == INTRINSIC_PAREN || e->value.op.op2 == nullptr;
  if (!unary && zor_resolve_expr(e->value.op.op2) == FAILURE) return FAILURE;
  if (zor_resolve_expr(e->value.op.op1) == FAILURE) return FAILURE;
  // The operands are settled after they have been resolved and before their types are compared.
  // They are read from the node again below, because settling may have replaced them.
  settle_boz(&e->value.op.op1);
  if (!unary) settle_boz(&e->value.op.op2);
  zor_expr *ops[2] = {e->value.op.op1, unary ? nullptr : e->value.op.op2};
  for (zor_expr *x : ops)
    if (is_null(x)) {
      zor_error("Cannot use the NULL() pointer as an intrinsic operand at %L", &x->where);
      return FAILURE;
    }

  type_failure why = operator_types(e);
  if (why == TYPE_OK && !unary) {
    zor_expr *op1 = e->value.op.op1, *op2 = e->value.op.op2;
    if (op1->rank > 0 && op2->rank > 0 && op1->rank != op2->rank) why = BAD_RANKS;
  }
  if (why != TYPE_OK) {
    // A failed rule is not yet an error, since a defined operator may accept these types or ranks.
    // If one does, zor_extend_expr has dealt with the expression, and the rank and shape rules for
    // intrinsic operators below must not be applied to it.
    if (zor_extend_expr(e) == SUCCESS) return SUCCESS;
    report_type_failure(e, why);
    return FAILURE;
  }

  zor_expr *op1 = e->value.op.op1, *op2 = unary ? nullptr : e->value.op.op2;
  // A scalar operand adapts to the other one, so the result takes the rank of the array: s + a
  // with a of shape (3,4) has rank 2. The shape pointer is shared with the operand, not copied.
  if (unary || op2->rank == 0) {
    e->rank = op1->rank;
    e->shape = op1->shape;
  } else if (op1->rank == 0) {
    e->rank = op2->rank;
    e->shape = op2->shape;
  } else {
    e->rank = op1->rank;
    // A constructor has no recorded shape, but its extent may well be
    // known.  Two constant operands are left to the folding, which compares
    // them element by element, unless an implied DO keeps it from folding.
    const bool sized1 = op1->shape != nullptr || op1->type == EXPR_ARRAY;
    const bool sized2 = op2->shape != nullptr || op2->type == EXPR_ARRAY;
    const bool folded = foldable(op1) && foldable(op2) && !implied_do(op1) && !implied_do(op2);
    const bool known = (op1->shape != nullptr && op2->shape != nullptr) ||
                       (sized1 && sized2 && !folded);
    // With x declared x(2), x + [1,2,3] is compared here: x has a shape, the constructor counts as
    // sized, and x cannot be folded. [1,2] + [1,2,3] is left to the folding.
    if (known && zor_check_conformance(binary_op_name(op), op1, op2) == FAILURE)
      return FAILURE;
    e->shape = op1->shape != nullptr ? op1->shape : op2->shape;
  }
  return SUCCESS;
}

// ---------------------------------------------------------------------------
// Actual arguments
// ---------------------------------------------------------------------------

// An actual argument that names a procedure.
static bool procedure_actual(zor_expr *e) {
  if (e->type == EXPR_PROCEDURE) return true;
  // This looks at the symbol before find_declaration has run. A name that only a host knows as a
  // procedure may fail here; as an EXPR_UNKNOWN node it then reaches resolve_procedure_actual by
  // way of resolve_unknown_expr.
  if ((e->type != EXPR_VARIABLE && e->type != EXPR_UNKNOWN) || e->ref != nullptr ||
      e->symbol == nullptr)
    return false;
  zor_symbol *sym = e->symbol;
  if (sym->attr.flavor != FL_PROCEDURE) return false;
  if (own_result(sym)) return false;
  return true;
}

static zor_try resolve_procedure_actual(zor_expr *e) {
  // The symbol the name had at first is kept, because find_declaration may move the expression to
  // a host's symbol and both have to be marked further down.
  zor_symbol *first = e->symbol;
  find_declaration(e);
  zor_symbol *sym = e->symbol;
  if (resolve_symbol(sym) == FAILURE) return FAILURE;
  bool generic = false;
  for (zor_namespace *ns = sym->ns; ns != nullptr && !generic; ns = ns->parent)
    generic = zor_find_symtree(ns->generic_root, sym->name) != nullptr;
  if (generic && !sym->attr.function && !sym->attr.subroutine && !sym->attr.intrinsic &&
      sym->attr.if_source == IFSRC_UNKNOWN && !sym->attr.external) {
    zor_error("Generic name '%s' used as actual argument at %L", sym->name, &e->where);
    return FAILURE;
  }
  if (sym->attr.proc == PROC_ST_FUNCTION) {
    zor_error("Statement function '%s' at %L cannot be used as an actual argument", sym->name,
              &e->where);
    return FAILURE;
  }
  if (sym->attr.proc == PROC_INTERNAL) {
    zor_error("Internal procedure '%s' at %L cannot be used as an actual argument", sym->name,
              &e->where);
    return FAILURE;
  }
  // Only the entries with a library form may be passed (no intrinsic
  // subroutine, no generic-only name such as MAX or INT).
  zor_intrinsic_sym *isym = sym->attr.intrinsic ? zor_find_function(sym->name) : nullptr;
  if (sym->attr.intrinsic && (isym == nullptr || isym->actual == nullptr)) {
    zor_error("Intrinsic procedure '%s' at %L cannot be used as an actual argument", sym->name,
              &e->where);
    return FAILURE;
  }
  if (sym->attr.elemental && !sym->attr.intrinsic) {
    zor_error("ELEMENTAL procedure '%s' at %L cannot be used as an actual argument", sym->name,
              &e->where);
    return FAILURE;
  }
  // Passing a name as a procedure settles its class if nothing has done so before. A function
  // without a separate result becomes its own result. A name that is neither external nor
  // intrinsic keeps PROC_UNKNOWN.
  if (sym->attr.proc == PROC_UNKNOWN) {
    if (sym->attr.external || sym->attr.if_source == IFSRC_IFBODY) {
      sym->attr.proc = PROC_EXTERNAL;
      if (sym->result == nullptr && sym->attr.function) sym->result = sym;
    } else if (sym->attr.intrinsic) {
      sym->attr.proc = PROC_INTRINSIC;
      if (sym->result == nullptr && sym->attr.function) sym->result = sym;
    }
  }
  // resolve_unknown_f does not try an intrinsic for a symbol with this mark, so a name that was
  // passed as a procedure is treated as external when it is called, even if an intrinsic has the
  // same name.
  sym->attr.dummy_proc = 1;
  first->attr.dummy_proc = 1;
  sym->attr.used = 1;
  if (e->type == EXPR_UNKNOWN) e->type = EXPR_VARIABLE;
  if (e->type == EXPR_VARIABLE) e->ts.type = BT_PROCEDURE;
  e->rank = 0;
  return SUCCESS;
}

// Resolves the arguments in order and stops at the first failure. A procedure name goes through
// its own checks; anything else is resolved and folded as an expression of its own. What is noted
// about the symbols afterwards depends on the form of the reference after folding.
zor_try resolve_actual_arglist(zor_actual_arglist *arg) {
  for (zor_actual_arglist *a = arg; a != nullptr; a = a->next) {
    if (a->type == ARG_ALT_RETURN) continue;
    zor_expr *e = a->u.expr;
    if (e == nullptr) continue;
    if (procedure_actual(e)) {
      if (resolve_procedure_actual(e) == FAILURE) return FAILURE;
      continue;
    }
    // Both values are saved because argument lists nest, as in f(g(x)). The zero makes the
    // argument fold by itself, and direct_actual names exactly this node, so its operands do not
    // get the privileges of a whole argument. They are restored before the result is tested, so a
    // failure leaves no stale state behind.
    int saved = actual_resolve;
    zor_expr *saved_actual = direct_actual;
    actual_resolve = 0;
    direct_actual = e;
    zor_try t = zor_resolve_expr(e);
    actual_resolve = saved;
    direct_actual = saved_actual;
    if (t == FAILURE) return FAILURE;
    if (e->type == EXPR_VARIABLE && e->symbol != nullptr) {
      zor_symbol *sym = e->symbol;
      zor_ref *last = e->ref;
      while (last != nullptr && last->next != nullptr) last = last->next;
      if (last != nullptr && last->type == REF_ARRAY && last->u.ar.type == AR_SECTION)
        sym->attr.desc = 1;
      // The called procedure may allocate an ALLOCATABLE array or associate a POINTER that is
      // passed to it, so the caller's symbol is marked as if that had happened. An element or
      // section cannot be allocated through an argument, hence the test for one single full
      // reference.
      if (sym->attr.allocatable && e->ref != nullptr && e->ref->next == nullptr &&
          e->ref->type == REF_ARRAY && e->ref->u.ar.type == AR_FULL)
        sym->attr.alloced = 1;
      if (sym->attr.pointer) sym->attr.targetted = 1;
    }
    // NULL(mold) takes the rank of its mold but has no elements to pass, so it is not marked as an
    // array argument.
    if (e->rank > 0 && !is_null(e)) a->type = ARG_ARRAY;
    if (a->cb == CB_VALUE && e->rank != 0) {
      zor_error("Can't pass array argument by value at %L", &e->where);
      return FAILURE;
    }
  }
  return SUCCESS;
}

// ---------------------------------------------------------------------------
// Function references
// ---------------------------------------------------------------------------

bool zor_generic_sym(const char *name, zor_namespace *ns, int sub) {
  // Within one scope a generic interface is looked for before a declaration, and a declaration
  // ends the search. A name declared EXTERNAL in an inner scope therefore hides a generic of that
  // name in the host, while an undeclared symbol hides nothing.
  for (; ns != nullptr; ns = ns->parent) {
    if (zor_find_symtree(ns->generic_root, name) != nullptr) return true;
    zor_symbol *s = symbol_in(name, ns);
    if (s != nullptr && s->attr.intrinsic && zor_generic_intrinsic(name, sub)) return true;
    if (s != nullptr && was_declared(s)) return false;
  }
  return false;
}

static bool specific_form(zor_symbol *s) {
  // Tells whether the symbol itself shows which procedure is meant. The forms listed are the ones
  // resolve_specific_f can bind, so a form added here needs a branch there as well.
  const symbol_attribute &a = s->attr;
  return a.if_source == IFSRC_IFBODY || a.if_source == IFSRC_DECL || a.proc == PROC_MODULE ||
         a.proc == PROC_INTERNAL || a.proc == PROC_ST_FUNCTION || a.external ||
         a.iproc != IPROC_NONE || (a.intrinsic && zor_specific_intrinsic(s->name));
}

// The next outer scope's symbol of the same name, or none.
static zor_symbol *outer_symbol(zor_symbol *s) {
  if (s->ns == nullptr) return nullptr;
  for (zor_namespace *ns = s->ns->parent; ns != nullptr; ns = ns->parent)
    if (zor_symbol *o = symbol_in(s->name, ns); o != nullptr) return o;
  return nullptr;
}

// Chooses which of the three resolvers handles the reference. The search for a specific form ends
// at the first declared symbol even if it has no such form: a name given just a type in an inner
// scope hides the host's procedure and is resolved as unknown.
static proc_type procedure_kind(zor_symbol *sym) {
  if (zor_generic_sym(sym->name, sym->ns, 0)) return PTYPE_GENERIC;
  for (zor_symbol *s = sym; s != nullptr; s = outer_symbol(s)) {
    if (specific_form(s)) return PTYPE_SPECIFIC;
    if (was_declared(s)) break;
  }
  return PTYPE_UNKNOWN;
}

static void elemental_rank(zor_expr *e);

// The first actual argument's expression, or none.
static zor_expr *first_actual(zor_expr *e) {
  zor_actual_arglist *a = e->value.function.actual;
  return a != nullptr && a->type != ARG_ALT_RETURN ? a->u.expr : nullptr;
}

// The IEEE procedures of the intrinsic modules have no declared result:
// it follows from the procedure (and its first argument).
static void module_function_type(zor_expr *e, zor_symbol *sym) {
  zor_expr *x = first_actual(e);
  switch (sym->attr.iproc) {
    case IPROC_IEEE_COPY_SIGN: case IPROC_IEEE_LOGB: case IPROC_IEEE_NEXT_AFTER:
    case IPROC_IEEE_REM: case IPROC_IEEE_RINT: case IPROC_IEEE_SCALB: case IPROC_IEEE_VALUE:
      if (x != nullptr) e->ts = x->ts;
      break;
    case IPROC_IEEE_SELECTED_REAL_KIND:
      zor_clear_ts(&e->ts);
      e->ts.type = BT_INTEGER;
      e->ts.kind = zor_default_integer_kind(1);
      break;
    case IPROC_IEEE_CLASS:
      zor_clear_ts(&e->ts);
      e->ts.type = BT_DERIVED;
      e->ts.derived = zor_internal_type(ITYPE_IEEE_CLASS);
      break;
    // Functions without a case above are typed LOGICAL here, so one with another result type needs
    // a case of its own.
    default:
      zor_clear_ts(&e->ts);
      e->ts.type = BT_LOGICAL;
      e->ts.kind = zor_default_logical_kind();
      break;
  }
  e->rank = 0;
  // The test relies on the order of the enumerators: whatever stands between IPROC_IEEE_CLASS and
  // IPROC_IEEE_VALUE is treated as elemental. The rank is set to 0 first, because elemental_rank
  // leaves it alone when all arguments are scalar.
  bool elemental = sym->attr.iproc >= IPROC_IEEE_CLASS && sym->attr.iproc <= IPROC_IEEE_VALUE;
  if (elemental) elemental_rank(e);
}

// Types a reference from the function's result.
static zor_try function_type(zor_expr *e, zor_symbol *sym) {
  if (sym->attr.iproc != IPROC_NONE && sym->ts.type == BT_UNKNOWN) {
    module_function_type(e, sym);
    return SUCCESS;
  }
  // The type is sought in three places in order: the declared result, the type the reference
  // already has, and the implicit rules of the function's own scope. Under the default rules an
  // undeclared external function named kount is INTEGER. The type found is stored in the
  // expression, not in the symbol.
  zor_symbol *res = sym->result != nullptr ? sym->result : sym;
  if (res->ts.type != BT_UNKNOWN) {
    e->ts = res->ts;
  } else if (e->ts.type == BT_UNKNOWN) {
    zor_typespec *ts = zor_get_default_type(res, own_scope(res));
    if (ts->type == BT_UNKNOWN) {
      zor_error("Function '%s' at %L has no implicit type", sym->name, &e->where);
      return FAILURE;
    }
    e->ts = *ts;
  }
  e->rank = res->as != nullptr ? res->as->rank : 0;
  // A length such as that of CHARACTER(n), with n a dummy of the function, means nothing at the
  // place of the call, so the reference gets the unknown length. The result symbol keeps its own
  // length, which function_checks reads later.
  if (e->ts.type == BT_CHARACTER && e->ts.cl != nullptr &&
      constant_int(e->ts.cl->length) == nullptr)
    e->ts.cl = zor_unknown_charlen;
  return SUCCESS;
}

// Binding an intrinsic marks the symbol of its name as the intrinsic
// procedure, which records the old symbol for an undo; outside the parsing
// of a statement (where initialization expressions are resolved) there is
// nothing to undo, so the change is committed at once.
static match bind_intrinsic(zor_expr *e, int error_flag) {
  match m = zor_intrinsic_func_interface(e, error_flag);
  if (zor_simplify_mode == SIMP_REGULAR) zor_commit_symbols();
  return m;
}

// An intrinsic reference with errors shown.  When the name is an intrinsic
// function, a MATCH_NO means the arguments fit none of its forms, which the
// table has reported (an error that may still be pending while a
// declaration is being parsed, so counting printed errors cannot tell).
static match try_intrinsic(zor_expr *e, bool *reported) {
  const char *name = e->value.function.name != nullptr ? e->value.function.name
                     : e->symbol != nullptr             ? e->symbol->name
                                                        : nullptr;
  // The name and the kind of reference are examined before the binding, which may rewrite the
  // expression.
  bool known = zor_find_function(name) != nullptr &&
               !zor_has_alt_return(e->value.function.actual);
  match m = bind_intrinsic(e, 1);
  *reported = m == MATCH_NO && known;
  return m;
}

// The last step shared by generic, specific and module references, with `s` the procedure finally
// chosen. The expression is moved to `s`, so global_reference and function_checks look at the
// specific procedure and not at the generic name. A procedure without a role yet becomes a
// function through this use; a known subroutine is an error.
static zor_try bind_function(zor_expr *e, zor_symbol *s) {
  zor_procedure_use(s, &e->value.function.actual, &e->where);
  s->attr.invoked = 1;
  if (s->result == nullptr) s->result = s;
  if (s->attr.subroutine) {
    zor_error("Symbol '%s' at %L is used as both a FUNCTION and a SUBROUTINE", s->name,
              &e->where);
    return FAILURE;
  }
  if (!s->attr.function && s->attr.flavor == FL_PROCEDURE) s->attr.function = 1;
  e->symbol = s;
  return function_type(e, s);
}

// A procedure of an intrinsic module is checked by its own rules, which
// also fix the result (or fold the reference to a constant).
static zor_try bind_module_function(zor_expr *e, zor_symbol *s) {
  zor_module_result_type(s->attr.iproc);
  if (zor_check_intrinsic_modfunc(s, e) == FAILURE) return FAILURE;
  // The check may have folded the reference into a constant, and then there is no call left to
  // bind.
  if (e->type != EXPR_FUNCTION) return SUCCESS;
  // bind_function types the expression anew from the symbol, so the type and rank that the check
  // worked out are saved here and put back afterwards.
  zor_typespec ts = e->ts;
  int rank = e->rank;
  if (bind_function(e, s) == FAILURE) return FAILURE;
  // The check leaves a reference it does not type (C_ASSOCIATED) as it
  // was, its rank still unknown; such a one takes the declared result.
  if (ts.type != BT_UNKNOWN && rank >= 0) {
    e->ts = ts;
    e->rank = rank;
  }
  return SUCCESS;
}

static zor_try resolve_generic_f(zor_expr *e) {
  zor_symbol *sym = e->symbol;
  const char *name = sym->name;
  // The search goes from the inner scope outward, and in each scope it tries the interface before
  // an intrinsic. An interface without a fitting procedure does not end it, since a host may add
  // further specifics to the same generic name. Intrinsics are tried with errors turned off,
  // because a later scope may still fit.
  for (zor_namespace *ns = sym->ns; ns != nullptr; ns = ns->parent) {
    if (zor_symtree *st = zor_find_symtree(ns->generic_root, name); st != nullptr) {
      zor_symbol *s = zor_search_interface(st->n.generic, 0, &e->value.function.actual);
      if (s != nullptr) {
        // Using the generic name counts as a use of all its specific procedures, not just of the
        // chosen one.
        for (zor_interface *p = st->n.generic; p != nullptr; p = p->next)
          if (p->sym != nullptr) p->sym->attr.used = 1;
        if (s->attr.proc == PROC_UNKNOWN) s->attr.proc = PROC_EXTERNAL;
        return bind_function(e, s);
      }
    }
    zor_symbol *s = symbol_in(name, ns);
    if (s != nullptr && s->attr.intrinsic) {
      match m = bind_intrinsic(e, 0);
      if (m == MATCH_YES) return SUCCESS;
      if (m == MATCH_ERROR) return FAILURE;
    }
  }
  // This is the last attempt, so errors are shown now. `reported` keeps the general message below
  // from following one that the intrinsic table has already given.
  if (zor_generic_intrinsic(name, 0)) {
    bool reported;
    match m = try_intrinsic(e, &reported);
    if (m == MATCH_YES) return SUCCESS;
    if (m == MATCH_ERROR || reported) return FAILURE;
  }
  zor_error("Generic function '%s' at %L is not consistent with a specific intrinsic interface",
            name, &e->where);
  return FAILURE;
}

static zor_try resolve_specific_f(zor_expr *e) {
  zor_symbol *sym = e->symbol;
  for (zor_symbol *s = sym; s != nullptr; s = outer_symbol(s)) {
    const symbol_attribute &a = s->attr;
    // This test comes first, so a name declared EXTERNAL or described by an interface body is
    // bound to the user's procedure even if an intrinsic has the same name.
    if (a.external || a.if_source == IFSRC_IFBODY) {
      if (s->attr.proc == PROC_UNKNOWN) s->attr.proc = a.dummy ? PROC_DUMMY : PROC_EXTERNAL;
      return bind_function(e, s);
    }
    if (a.iproc != IPROC_NONE) return bind_module_function(e, s);
    if (a.proc != PROC_MODULE && a.proc != PROC_INTERNAL && a.proc != PROC_ST_FUNCTION &&
        a.if_source != IFSRC_DECL) {
      // A symbol that shows no specific form is passed over, and the search goes on with the same
      // name in the next outer scope.
      if (!a.intrinsic) continue;
      bool reported;
      match m = try_intrinsic(e, &reported);
      if (m == MATCH_YES) return SUCCESS;
      if (m == MATCH_NO && !reported)
        zor_error("Function '%s' at %L is INTRINSIC but is not compatible with an intrinsic",
                  s->name, &e->where);
      return FAILURE;
    }
    return bind_function(e, s);
  }
  zor_error("Unable to resolve the specific function '%s' at %L", sym->name, &e->where);
  return SUCCESS;
}

// Handles a name about which no declaration says what it is. A dummy must be a procedure argument.
// Any other name is tried as an intrinsic, unless it was passed as a procedure before, and becomes
// an external function if that does not fit: sin(x) binds to the intrinsic, while a name unknown
// to the table is external from then on.
static zor_try resolve_unknown_f(zor_expr *e) {
  zor_symbol *sym = e->symbol;
  if (sym->attr.dummy) {
    sym->attr.proc = PROC_DUMMY;
  } else {
    if (!sym->attr.dummy_proc && zor_intrinsic_name(sym->name, 0)) {
      bool reported;
      match m = try_intrinsic(e, &reported);
      if (m == MATCH_YES) return SUCCESS;
      if (m == MATCH_ERROR || reported) return FAILURE;
    }
    sym->attr.proc = PROC_EXTERNAL;
  }
  if (sym->result == nullptr) sym->result = sym;
  zor_procedure_use(sym, &e->value.function.actual, &e->where);
  if (!sym->attr.function && !sym->attr.subroutine) sym->attr.function = 1;
  return function_type(e, sym);
}

// A call through a procedure pointer (a variable or a component).
static zor_try resolve_procvar_f(zor_expr *e) {
  zor_expr *p = e->value.function.pointer;
  if (p->ref == nullptr && p->symbol != nullptr) {
    // A procedure pointer or a dummy declared PROCEDURE(iface): the name
    // itself is called, not a variable read.
    find_declaration(p);
    zor_symbol *sym = p->symbol;
    if (resolve_symbol(sym) == FAILURE) return FAILURE;
    sym->attr.used = 1;
    // The node is given the declared type of the symbol unless it already has a procedure type
    // with an interface, since the interface is what the rest of this function works from.
    if (p->ts.type != BT_PROCEDURE || p->ts.interface == nullptr) p->ts = sym->ts;
  } else if (zor_resolve_expr(p) == FAILURE) {
    return FAILURE;
  }
  // With an interface, the type and rank of the call come from the interface's result, and a
  // subroutine interface is an error. Without one, a call that has no type yet is typed by the
  // implicit rules for the pointer's name, and an unknown rank is taken to be 0.
  zor_symbol *iface = zor_interface_symbol(p->ts.interface);
  const char *name = p->symbol != nullptr ? p->symbol->name : "";
  if (iface != nullptr) {
    if (iface->attr.subroutine) {
      zor_error("Procedure pointer '%s' at %L is a SUBROUTINE pointer", name, &e->where);
      return FAILURE;
    }
    zor_symbol *res = iface->result != nullptr ? iface->result : iface;
    if (res->ts.type != BT_UNKNOWN) e->ts = res->ts;
    e->rank = res->as != nullptr ? res->as->rank : 0;
    zor_procedure_use(iface, &e->value.function.actual, &e->where);
    return SUCCESS;
  }
  if (e->ts.type == BT_UNKNOWN && p->symbol != nullptr) {
    zor_typespec *ts = zor_get_default_type(p->symbol, p->symbol->ns);
    if (ts->type == BT_UNKNOWN) {
      zor_error("Procedure pointer '%s' at %L has no implicit type", name, &e->where);
      return FAILURE;
    }
    e->ts = *ts;
  }
  if (e->rank < 0) e->rank = 0;
  return SUCCESS;
}

// The size of a rank-1 argument when known.
static bignum known_size(zor_expr *x) {
  // The number returned belongs to the shape of the argument, so callers copy it and do not free
  // it.
  if (x == nullptr || x->rank != 1) return nullptr;
  if (x->shape != nullptr) return x->shape[0];
  return nullptr;
}

static void check_dot_product(zor_expr *e) {
  zor_actual_arglist *a = e->value.function.actual;
  if (a == nullptr || a->next == nullptr) return;
  bignum s1 = known_size(a->u.expr), s2 = known_size(a->next->u.expr);
  // The sizes are compared only when both are known, so most calls with run-time extents pass
  // silently. A mismatch such as 3 against 4 is printed as (3/4), but the function has no result,
  // so the caller continues with its other checks.
  if (s1 == nullptr || s2 == nullptr || bi_compare(big_copy(s1), big_copy(s2)) == 0) return;
  std::string t1 = bi_to_string(big_copy(s1)), t2 = bi_to_string(big_copy(s2));
  zor_error("Size difference in arguments of DOT_PRODUCT at %L (%s/%s)", &a->u.expr->where,
            t1.c_str(), t2.c_str());
}

// An elemental reference takes the rank and shape of its first array
// argument.
static void elemental_rank(zor_expr *e) {
  // If no argument is an array, the rank of `e` stays as it was, so it has to be set before the
  // call. The shape is shared with the argument, and the arguments are not compared with each
  // other here.
  for (zor_actual_arglist *a = e->value.function.actual; a != nullptr; a = a->next) {
    if (a->type == ARG_ALT_RETURN || a->u.expr == nullptr) continue;
    if (a->u.expr->rank > 0) {
      e->rank = a->u.expr->rank;
      e->shape = a->u.expr->shape;
      return;
    }
  }
}

// Runs after the reference has been bound, because it needs the chosen intrinsic or symbol and the
// resolved ranks of the arguments. Elemental rank and purity concern every reference; the checks
// that follow apply to procedures that are not intrinsic.
static zor_try function_checks(zor_expr *e) {
  zor_intrinsic_sym *isym = e->value.function.isym;
  zor_symbol *sym = e->symbol;
  if (isym != nullptr && isym->id == ZOR_ISYM_DOT_PRODUCT) check_dot_product(e);
  if ((isym != nullptr && isym->elemental) ||
      (isym == nullptr && sym != nullptr && sym->attr.elemental))
    elemental_rank(e);

  const char *name = nullptr;
  // An impure function is an error only in three places, tested in this order: the body of a
  // FORALL, its mask, and a pure procedure. The null passed to zor_pure below asks about the
  // procedure that contains the reference.
  if (!pure_function(e, &name)) {
    if (name == nullptr) name = "";
    if (zor_forall_flag) {
      zor_error("Function reference to non-PURE '%s' at %L is inside a FORALL block", name,
                &e->where);
      return FAILURE;
    }
    if (forall_mask) {
      zor_error("Function reference to '%s' in FORALL mask at %L is to a non-PURE procedure",
                name, &e->where);
      return FAILURE;
    }
    if (zor_pure(nullptr)) {
      zor_error("Function reference to '%s' at %L is to a non-PURE procedure within a PURE "
                "procedure",
                name, &e->where);
      return FAILURE;
    }
  }
  if (isym != nullptr || sym == nullptr) return SUCCESS;

  // This catches a direct call of the function being resolved, and also a call back to it from a
  // procedure contained in it, since enclosing_procedure looks at all enclosing scopes.
  if (enclosing_procedure(sym) && !sym->attr.recursive) {
    zor_error("Function '%s' must be RECURSIVE to reference itself at %L", sym->name,
              &e->where);
    return FAILURE;
  }
  zor_symbol *res = sym->result != nullptr ? sym->result : sym;
  // A caller that knows a function only by its use cannot tell that the result is a pointer or an
  // allocatable array and has to be handled differently, so the two checks below demand a real
  // interface.
  bool implicit_iface =
      sym->attr.if_source == IFSRC_UNKNOWN || sym->attr.if_source == IFSRC_USAGE;
  if (res->attr.pointer && implicit_iface) {
    zor_error("POINTER function '%s' at %L must have an explicit interface", sym->name,
              &e->where);
    return FAILURE;
  }
  if (res->attr.allocatable && implicit_iface) {
    zor_error("ALLOCATABLE function '%s' at %L must have an explicit interface", sym->name,
              &e->where);
    return FAILURE;
  }
  // Module and internal procedures have their length from the definition
  // (which a module file may carry as an expression it does not keep).
  if (e->ts.type == BT_CHARACTER && res->ts.cl != nullptr && res->ts.cl->length == nullptr &&
      res->ts.cl != zor_unknown_charlen && sym->attr.proc == PROC_EXTERNAL &&
      !sym->attr.use_assoc && !sym->attr.dummy) {
    zor_error("CHARACTER function '%s' at %L cannot have an assumed length", sym->name,
              &e->where);
    return FAILURE;
  }
  if (e->ts.type == BT_DERIVED && e->ts.derived != nullptr) e->ts.derived->attr.used = 1;
  return SUCCESS;
}

// A reference to an external procedure is recorded for the checks across
// program units.
static void global_reference(zor_expr *e) {
  zor_symbol *sym = e->symbol;
  if (sym == nullptr || e->value.function.isym != nullptr) return;
  // This relies on the binding, which has set the procedure class by now. A dummy is left out
  // because its name does not identify a global procedure: the actual one is chosen by the caller.
  if (sym->attr.proc != PROC_EXTERNAL || sym->ts.type == BT_PROCEDURE || sym->attr.dummy ||
      sym->attr.intrinsic || sym->attr.iproc != IPROC_NONE)
    return;
  zor_gsymbol *gsym = zor_check_global(sym->name, GSYM_FUNCTION, &e->where);
  zor_add_global_ref(gsym, sym, e->value.function.actual, &e->where);
}

static zor_try resolve_function(zor_expr *e) {
  // The arguments come first, because the choice of a specific procedure, the form of an intrinsic
  // and the rank of an elemental call all depend on their types and ranks.
  if (resolve_actual_arglist(e->value.function.actual) == FAILURE) return FAILURE;
  // Resolving the same expression a second time goes through the arguments again, but it does not
  // repeat the binding or function_checks.
  if (e->value.function.isym != nullptr) return SUCCESS;  // bound already
  zor_try t;
  if (e->value.function.pointer != nullptr) {
    t = resolve_procvar_f(e);
  } else if (e->symbol == nullptr) {
    zor_internal_error("resolve_function(): bad function type");
  } else {
    find_declaration(e);
    switch (procedure_kind(e->symbol)) {
      case PTYPE_GENERIC: t = resolve_generic_f(e); break;
      case PTYPE_SPECIFIC: t = resolve_specific_f(e); break;
      default: t = resolve_unknown_f(e); break;
    }
  }
  if (t == FAILURE) return FAILURE;
  if (e->type != EXPR_FUNCTION) return SUCCESS;  // folded
  if (e->symbol != nullptr) {
    e->symbol->attr.used = 1;
    e->symbol->attr.invoked = 1;
  }
  global_reference(e);
  return function_checks(e);
}

// ---------------------------------------------------------------------------
// Statement functions
// ---------------------------------------------------------------------------

static zor_try st_function_refs(zor_expr *e);

static zor_try st_function_actuals(zor_actual_arglist *a) {
  for (; a != nullptr; a = a->next)
    if (a->type != ARG_ALT_RETURN && st_function_refs(a->u.expr) == FAILURE) return FAILURE;
  return SUCCESS;
}

// Looks through a resolved expression for references that a statement function may not contain. It
// depends on isym and rank, so resolve_st_function calls it only after zor_resolve_expr has
// succeeded.
static zor_try st_function_refs(zor_expr *e) {
  if (e == nullptr) return SUCCESS;
  switch (e->type) {
    case EXPR_OP:
      if (st_function_refs(e->value.op.op1) == FAILURE) return FAILURE;
      return st_function_refs(e->value.op.op2);
    case EXPR_FUNCTION:
      // The rank test below would not be enough: DOT_PRODUCT is transformational although its
      // result is scalar.
      if (zor_intrinsic_sym *isym = e->value.function.isym;
          isym != nullptr && zor_is_transformational(isym)) {
        zor_error("Transformational function '%s' not allowed in statement function at %L",
                  isym->name, &e->where);
        return FAILURE;
      }
      if (e->rank > 0) {
        zor_error("Array valued function not allowed in statement function at %L", &e->where);
        return FAILURE;
      }
      return st_function_actuals(e->value.function.actual);
    default:
      return SUCCESS;
  }
}

// The statement functions that expression `e` references directly.
static void st_function_calls(zor_expr *e, std::vector<zor_symbol *> *out) {
  if (e == nullptr) return;
  switch (e->type) {
    case EXPR_OP:
      st_function_calls(e->value.op.op1, out);
      st_function_calls(e->value.op.op2, out);
      break;
    case EXPR_FUNCTION:
      // The same function may be pushed several times, once for each reference; the `seen` set in
      // st_function_recursive sorts that out.
      if (e->symbol != nullptr && e->symbol->attr.proc == PROC_ST_FUNCTION)
        out->push_back(e->symbol);
      for (zor_actual_arglist *a = e->value.function.actual; a != nullptr; a = a->next)
        if (a->type != ARG_ALT_RETURN) st_function_calls(a->u.expr, out);
      break;
    default:
      break;
  }
}

// Whether statement function `sym` reaches itself through the statement
// functions its expression references (each visited once).
static bool st_function_recursive(zor_symbol *sym) {
  std::vector<zor_symbol *> work;
  std::unordered_set<zor_symbol *> seen;
  // `sym` itself is not put into `seen`, so arriving at it again is noticed. If f calls g and g
  // calls f, the list starts with g, the body of g adds f, and f equals `sym`. A cycle among other
  // functions that does not pass through `sym` ends through `seen` and gives false.
  st_function_calls(sym->value, &work);
  while (!work.empty()) {
    zor_symbol *s = work.back();
    work.pop_back();
    if (s == sym) return true;
    if (seen.insert(s).second) st_function_calls(s->value, &work);
  }
  return false;
}

zor_try resolve_st_function(zor_symbol *sym) {
  // This test needs only the symbols in the expression and their procedure class, so it can run
  // before the expression is resolved.
  if (st_function_recursive(sym)) {
    // Every function of a cycle fails, but only the first one prints a message; f and g calling
    // each other would otherwise be reported twice.
    if (!st_recursion_reported)
      zor_error("Statement function '%s' at %L is recursive", sym->name,
                sym->value != nullptr ? &sym->value->where : &sym->declared_at);
    st_recursion_reported = true;
    return FAILURE;
  }
  if (sym->as != nullptr) {
    zor_error("Statement function '%s' at %L cannot be array-valued", sym->name,
              &sym->declared_at);
    return FAILURE;
  }
  // Assumed length is a length node without a length expression. That differs from an unknown
  // length, which is the shared value zor_unknown_charlen.
  if (sym->ts.type == BT_CHARACTER && sym->ts.cl != nullptr && sym->ts.cl->length == nullptr &&
      sym->ts.cl != zor_unknown_charlen) {
    zor_error("Statement function '%s' at %L cannot be assumed-length CHARACTER", sym->name,
              &sym->declared_at);
    return FAILURE;
  }
  if (zor_resolve_expr(sym->value) == FAILURE) return FAILURE;
  return st_function_refs(sym->value);
}

// ---------------------------------------------------------------------------
// Structure constructors and NULL()
// ---------------------------------------------------------------------------

zor_try zor_resolve_null(zor_expr *e, zor_typespec *ts, int rank) {
  // NULL(mold) takes its type and rank from the mold, and the arguments of this call are ignored.
  // NULL() has no type of its own and takes the one its context supplies, so `ts` must not be null
  // in that case.
  if (e->type == EXPR_FUNCTION && e->value.function.actual != nullptr &&
      e->value.function.actual->u.expr != nullptr) {
    zor_expr *mold = e->value.function.actual->u.expr;
    if (zor_resolve_expr(mold) == FAILURE) return FAILURE;
    e->ts = mold->ts;
    e->rank = mold->rank;
    return SUCCESS;
  }
  e->ts = *ts;
  e->rank = rank;
  return SUCCESS;
}

static bool pointer_or_target(zor_expr *x) {
  // An expression without a symbol can only pass as NULL(). Otherwise one POINTER anywhere along
  // the chain is enough: in a%p%x the component x is part of what p points to, and so it can be
  // pointed to itself.
  if (x->symbol == nullptr) return is_null(x);
  if (x->symbol->attr.pointer || x->symbol->attr.target) return true;
  for (zor_ref *r = x->ref; r != nullptr; r = r->next)
    if (r->type == REF_COMPONENT && r->u.c.component != nullptr && r->u.c.component->pointer)
      return true;
  return false;
}

// Checks one value against its component. The value is resolved first, NULL() is dealt with next,
// and the type is adjusted before the checks of length, pointer and rank. The value is converted
// in place, so `c->expr` stays the same node.
static zor_try structure_value(zor_constructor *c, zor_component *comp) {
  zor_expr *x = c->expr;
  if (zor_resolve_expr(x) == FAILURE) return FAILURE;
  bool null = is_null(x);
  if (null && !comp->pointer && !comp->allocatable) {
    zor_error("NULL() at %L cannot be a structure component for a non-pointer", &x->where);
    return FAILURE;
  }
  if (null) {
    if (x->rank < 0 || x->ts.type == BT_UNKNOWN)
      (void)zor_resolve_null(x, &comp->ts, comp->as != nullptr ? comp->as->rank : 0);
    return SUCCESS;
  }
  // The kind is compared for intrinsic types, and derived types are left to zor_compare_types. If
  // either type is still unknown, the test is passed over.
  if (x->ts.type != BT_UNKNOWN && comp->ts.type != BT_UNKNOWN &&
      (x->ts.type != comp->ts.type ||
       (zor_intrinsic_type(x->ts.type) && x->ts.kind != comp->ts.kind) ||
       (x->ts.type == BT_DERIVED && !zor_compare_types(&x->ts, &comp->ts)))) {
    // A pointer component refers to the value itself and does not copy it. A conversion would
    // produce a new value with nothing to point at, so a mismatch is an error here, whereas an
    // INTEGER value for an ordinary REAL component is converted below.
    if (comp->pointer) {
      zor_error("Wrong pointer type in structure constructor at %L", &x->where);
      return FAILURE;
    }
    // No conversion exists between two different derived types.
    if (x->ts.type == BT_DERIVED && comp->ts.type == BT_DERIVED) {
      zor_error("Can't convert %s to %s at %L", zor_typename(&x->ts), zor_typename(&comp->ts),
                &x->where);
      return FAILURE;
    }
    if (zor_convert_type(x, &comp->ts, 1) == FAILURE) return FAILURE;
  }
  if (comp->pointer && comp->ts.type == BT_CHARACTER) {
    // The lengths are compared only if both are constant. A pointer cannot pad or cut its target
    // as an assignment would.
    bignum l1 = comp->ts.cl != nullptr ? constant_int(comp->ts.cl->length) : nullptr;
    bignum l2 = x->ts.cl != nullptr ? constant_int(x->ts.cl->length) : nullptr;
    if (l1 != nullptr && l2 != nullptr && bi_compare(big_copy(l1), big_copy(l2)) != 0) {
      zor_error("Wrong CHARACTER length in constructor pointer at %L", &x->where);
      return FAILURE;
    }
  }
  if (comp->pointer && !pointer_or_target(x)) {
    zor_error("Structure constructor component '%s' at %L must be a POINTER or TARGET",
              comp->name, &x->where);
    return FAILURE;
  }
  if (comp->allocatable && x->rank == 0 && comp->as != nullptr) {
    zor_error("ALLOCATABLE structure constructor component '%s' at %L cannot be initialized "
              "with a scalar",
              comp->name, &x->where);
    return FAILURE;
  }
  int crank = comp->as != nullptr ? comp->as->rank : 0;
  // A scalar may supply the value for all elements of an array component, so ranks are compared
  // only if the value is an array. For a component a(3), a rank-two value is an error, and so is
  // any array for a scalar component, whose rank is 0.
  if (x->rank > 0 && x->rank != crank) {
    zor_error("Rank of structure constructor component '%s' at %L is incompatible", comp->name,
              &x->where);
    return FAILURE;
  }
  return SUCCESS;
}

static zor_try resolve_structure_cons(zor_expr *e) {

  zor_symbol *derived = e->ts.derived;
  zor_component *comp = derived != nullptr ? derived->components : nullptr;
  zor_constructor *c = e->value.constructor.c, *last = nullptr;
  // Values and components are matched by position. An entry without an expression still takes up
  // its component. When the loop ends, `comp` is the first component without a value and `c` the
  // first value without a component, and `last` is kept for the position of a message.
  for (; c != nullptr && comp != nullptr; last = c, c = c->next, comp = comp->next)
    if (c->expr != nullptr && structure_value(c, comp) == FAILURE) return FAILURE;
  // Components with a default initialization, and ALLOCATABLE ones, may be
  // left out at the end.
  zor_component *missing = comp;
  // The loop stops at the first component that needs a value. For a type with components a, b = 1
  // and c, a constructor with one value passes over b and stops at c, which is an error; without c
  // it would be complete.
  while (missing != nullptr && (missing->initializer != nullptr || missing->allocatable))
    missing = missing->next;
  if (missing != nullptr && derived != nullptr) {
    zor_error("Not enough values in structure constructor at %L",
              last != nullptr && last->expr != nullptr ? &last->expr->where : &e->where);
    return FAILURE;
  }
  if (c != nullptr) {
    zor_error("Too many values in structure constructor at %L",
              c->expr != nullptr ? &c->expr->where : &e->where);
    return FAILURE;
  }
  return SUCCESS;
}

// ---------------------------------------------------------------------------
// The dispatch
// ---------------------------------------------------------------------------

static zor_try resolve_dispatch(zor_expr *e) {
  switch (e->type) {
    case EXPR_UNKNOWN:
      return resolve_unknown_expr(e);
    case EXPR_OP:
      return resolve_operator(e);
    case EXPR_FUNCTION:
      return resolve_function(e);
    case EXPR_CONSTANT:
      return resolve_constant(e);
    case EXPR_VARIABLE:
      if (zor_resolve_variable(e, 1) == FAILURE) return FAILURE;
      // The shape can be worked out only after the references are resolved. resolve_operator and
      // known_size read it later to compare extents.
      set_shape(e);
      return SUCCESS;
    case EXPR_SUBSTRING:
      return e->ref != nullptr && e->ref->type == REF_SUBSTRING ? resolve_substring(e->ref)
                                                                 : SUCCESS;
    case EXPR_STRUCTURE:
      return resolve_structure_cons(e);
    case EXPR_ARRAY:
      return zor_resolve_array_constructor(e);
    case EXPR_PROCEDURE:
      // A procedure node is only bound to its declaration and marked as used. The checks for
      // passing it as an argument are in resolve_procedure_actual.
      find_declaration(e);
      if (e->symbol != nullptr) {
        if (resolve_symbol(e->symbol) == FAILURE) return FAILURE;
        e->symbol->attr.used = 1;
      }
      return SUCCESS;
    case EXPR_NULL:
      return SUCCESS;
  }
  zor_internal_error("zor_resolve_expr(): Bad expression type");
}

// Folding walks the whole expression, so it runs once for the outermost
// expression (and for each actual argument, subscript and substring bound,
// which are judged by their values) rather than at every node, which
// would cost the square of the depth.
zor_try zor_resolve_expr(zor_expr *e) {
  if (e == nullptr) return SUCCESS;
  actual_resolve++;
  zor_try t = resolve_dispatch(e);
  actual_resolve--;
  // In a+b*c the sum is resolved at depth 1, the product at 2 and b at 3, and only the sum finds
  // the counter back at zero. A failed expression is not folded, and a failure while folding
  // becomes the result.
  if (t == SUCCESS && actual_resolve == 0 && zor_simplify_mode == SIMP_REGULAR)
    t = zor_simplify_expr(e);
  return t;
}

// Resolves and folds a subexpression whose value the checks look at.
static zor_try resolve_folded(zor_expr *e) {
  // The depth is set to zero for this call and restored whether or not it succeeds, so the
  // enclosing expression still folds just once, at its own end. A null expression gives SUCCESS.
  int saved = actual_resolve;
  actual_resolve = 0;
  zor_try t = zor_resolve_expr(e);
  actual_resolve = saved;
  return t;
}
