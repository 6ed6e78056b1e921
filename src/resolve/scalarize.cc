// The scalarizer: every array operation of a resolved unit becomes scalar
// code.  Array assignments become nests of DO loops over element
// assignments, array-valued function references and array constructors are
// evaluated into temporaries before the statement that uses them, simple
// reductions are computed inline, structure-constructor assignments become
// component assignments, small constant arrays are filled element by
// element, and FORALL and WHERE are expanded (forall.cc).
//
// Generated statements go before the statement being rewritten (at the
// context's `prev_link`) or after it (its `post` list); nested rewritings
// (the copy into a temporary, a constructor element...) get a context of
// their own.  Nothing is ever unlinked: a rewritten statement stays in its
// list as a no-op.  A construct the rewriting does not expect is left as it
// is rather than half rewritten.

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "intrinsics/intrinsics.h"
#include "parse/parse.h"
#include "resolve/resolve.h"

// Lowers array work to scalar loops by walking statement lists and rewriting each statement in
// place. The namespace entry point starts the walk, which hands each statement to a dispatcher;
// for an array assignment that opens a context, scans both sides so that calls and constructors
// are hoisted into temporaries, and turns what is left into element loops. Contexts form a stack
// through `info`, and the top one receives the generated code, so an enter must be matched by a
// leave. The flag below is set while statements made from a FORALL are rewritten, and sends array
// assignments that read their own target through a run-time copy.
int forall_sc_flag;

// Top of the context stack, null when no statement is being rewritten. The contexts live in the
// frames of the functions that enter them and are chained through `saved`, so nothing is owned
// here. zor_sc_insert and zor_sc_insert_after dereference it unchecked and need an open context.
static zor_sc_context *info;

// The placeholder intrinsic records of the run-time support routines, by
// name, and the two bound inquiries, made when first asked for.
static std::map<std::string, zor_intrinsic_sym> placeholders;
// One cached bound inquiry. A null `name` means that it has not been looked up yet; slot 0 serves
// LBOUND and slot 1 UBOUND.
struct bound_entry {
  zor_intrinsic_sym *isym;
  const char *name, *iname;
};
static bound_entry bound_entries[2];

// Clearing the map destroys the placeholder records, and call nodes built earlier hold plain
// pointers to them. Call this only once the trees made with those records are no longer used.
void zor_scalarize_reset() {
  forall_sc_flag = 0;
  info = nullptr;
  placeholders.clear();
  for (bound_entry &b : bound_entries) b = bound_entry{};
}

// ---------------------------------------------------------------------------
// Contexts
// ---------------------------------------------------------------------------

void zor_sc_enter(zor_sc_context *ctx, zor_code **link) {
  // `link` is the address of the pointer that leads to the statement, not the statement itself, so
  // code can be put in front of it without searching the list. *link may be null: the context then
  // stands at the end of a list, as for the still empty body of a new loop.
  ctx->current = *link;
  ctx->prev_link = link;
  ctx->post = nullptr;
  // While the list is empty its tail points into the context itself. A context must therefore stay
  // at one address between enter and leave and must not be copied.
  ctx->post_tail = &ctx->post;
  ctx->saved = info;
  info = ctx;
}

// Needs a non-empty list; callers test for null first.
static zor_code *last_of(zor_code *c) {
  while (c->next != nullptr) c = c->next;
  return c;
}

// Brings the enclosing context's insertion point back to just before its
// statement, past whatever a nested rewriting added.
static void resync(zor_sc_context *ctx) {
  // The loop stops at the enclosing statement, or at the end of the list when that context has no
  // statement. It relies on `current` still being linked somewhere after `prev_link`, which holds
  // because rewritten statements are never unlinked.
  if (ctx == nullptr) return;
  while (*ctx->prev_link != ctx->current) ctx->prev_link = &(*ctx->prev_link)->next;
}

void zor_sc_leave(zor_sc_context *ctx) {
  // The collected statements are spliced in only now, so that they follow the statement whatever
  // was inserted meanwhile. Without a current statement they are hung at the insertion point,
  // which is then the end of the list.
  if (ctx->post != nullptr) {
    if (ctx->current != nullptr) {
      zor_code *tail = last_of(ctx->post);
      tail->next = ctx->current->next;
      ctx->current->next = ctx->post;
    } else {
      *ctx->prev_link = ctx->post;
    }
  }
  // The enclosing context becomes current again before its insertion point is repaired. Without
  // the repair its next insertion could land in front of code that the nested rewriting has just
  // added.
  info = ctx->saved;
  resync(info);
}

// Splices a whole list in before the current statement. Moving `prev_link` behind the last
// inserted node keeps successive calls in order: inserting A and then B gives A, B, statement.
void zor_sc_insert(zor_code *list) {
  if (list == nullptr) return;
  zor_code *tail = last_of(list);
  tail->next = *info->prev_link;
  *info->prev_link = list;
  info->prev_link = &tail->next;
}

// Appends, so the order of calls is the order of execution after the statement. Code that copies a
// temporary back must be queued before the code that releases that temporary.
void zor_sc_insert_after(zor_code *list) {
  if (list == nullptr) return;
  *info->post_tail = list;
  info->post_tail = &last_of(list)->next;
}

// Generated nodes take the source position of the statement being rewritten. With no context, or
// one that has no statement, the global current position is used.
static const zor_locus *loc() {
  return info != nullptr && info->current != nullptr ? &info->current->where
                                                     : &zor_current_locus;
}

// ---------------------------------------------------------------------------
// Building nodes
// ---------------------------------------------------------------------------

static zor_expr *int_const(std::int64_t v, int kind) {
  // The value is put in permanent storage since the node outlives the calculation that produced
  // it.
  zor_expr *e = zor_constant_result(BT_INTEGER, kind, loc());
  e->value.integer = big_permanent(int64_to_bi(v));
  e->rank = 0;
  return e;
}

static zor_expr *var_expr(zor_symbol *sym) { return zor_get_variable_expr(sym, loc()); }

// `b` may be null for a unary operator. The type is copied from `ts` as given and nothing is
// converted, so the operands must already suit it. The result is marked scalar even while the
// operands are still arrays, because those become elements once the loops are built.
static zor_expr *new_op(zor_intrinsic_op op, zor_expr *a, zor_expr *b,
                        const zor_typespec *ts) {
  zor_expr *e = zor_get_expr();
  e->type = EXPR_OP;
  e->value.op.operator_ = op;
  e->value.op.op1 = a;
  e->value.op.op2 = b;
  e->ts = *ts;
  e->rank = 0;
  e->where = *loc();
  return e;
}

static bool int_constant(const zor_expr *e) {
  return e != nullptr && e->type == EXPR_CONSTANT && e->ts.type == BT_INTEGER;
}

// Integer arithmetic on bounds and extents, folded when both operands are
// constants.
static zor_expr *int_op(zor_intrinsic_op op, zor_expr *a, zor_expr *b) {
  // Both operands are consumed: freed when the result is folded, otherwise linked into the new
  // node. For bounds 3 and 10, 10 - 3 folds to 7 and 7 + 1 to 8. Division is not folded and stays
  // an expression, and an operator other than plus or minus is folded as a product.
  if (int_constant(a) && int_constant(b) && op != INTRINSIC_DIVIDE) {
    bignum x = big_copy(a->value.integer), y = big_copy(b->value.integer);
    bignum r = op == INTRINSIC_PLUS    ? bi_add(x, y)
               : op == INTRINSIC_MINUS ? bi_subtract(x, y)
                                       : bi_multiply(x, y);
    // The folded constant takes the larger of the two kinds, as the unfolded form below does.
    zor_expr *e = zor_constant_result(BT_INTEGER, zor_kind_max(a, b), &a->where);
    e->value.integer = big_permanent(big_clone(r));
    e->rank = 0;
    zor_free_expr(a);
    zor_free_expr(b);
    return e;
  }
  zor_typespec ts = a->ts;
  if (b->ts.type == BT_INTEGER && b->ts.kind > ts.kind) ts.kind = b->ts.kind;
  return new_op(op, a, b, &ts);
}

// The new statement takes over both expressions. Its own `next` is left for the caller to link.
zor_code *zor_new_assign(zor_exec_op type, zor_expr *lhs, zor_expr *rhs) {
  zor_code *c = zor_get_code(type, loc());
  c->expr = lhs;
  c->expr2 = rhs;
  return c;
}

// The loop takes over the variable, the three control expressions and the body list. A null body
// is allowed: the implied DO of a constructor is inserted empty and filled afterwards.
zor_code *zor_new_do(zor_expr *var, zor_expr *start, zor_expr *end, zor_expr *step,
                     zor_code *body) {
  zor_code *c = zor_get_code(EXEC_DO, loc());
  auto *it = static_cast<zor_iterator *>(zor_getmem(sizeof(zor_iterator)));
  it->var = var;
  it->start = start;
  it->end = end;
  it->step = step;
  c->ext.iterator = it;
  c->block = body;
  return c;
}

// Builds an ALLOCATE or DEALLOCATE of a single object. A null `stat` means that no status is asked
// for.
zor_code *zor_new_alloc(zor_exec_op type, zor_expr *object, zor_expr *stat) {
  zor_code *c = zor_get_code(type, loc());
  auto *a = static_cast<zor_alloc *>(zor_getmem(sizeof(zor_alloc)));
  a->expr = object;
  c->ext.alloc_list = a;
  c->expr = stat;
  return c;
}

// Gives only the statement; callers queue it with zor_sc_insert_after so that the temporary lives
// until the statement that uses it has run.
static zor_code *dealloc_temp(zor_symbol *sym) {
  zor_expr *e = var_expr(sym);
  return zor_new_alloc(EXEC_DEALLOCATE, e, nullptr);
}

// The run-time support routines are named calls carrying a placeholder
// intrinsic record, one per name.
static zor_intrinsic_sym *placeholder(const char *name) {
  // Elements of a std::map keep their address when others are added, which is what allows call
  // nodes to hold the returned pointer. It stays good until zor_scalarize_reset.
  auto [it, added] = placeholders.try_emplace(name);
  zor_intrinsic_sym *p = &it->second;
  if (added) {
    // Zeroing leaves `elemental` unset, so scalarize_call never turns a run-time call into element
    // loops. `pure` is set, and scalarize_actual_arg then makes no copy back for its arguments.
    memset(p, 0, sizeof *p);
    p->name = zor_get_string(name);
    p->lib_name = p->name;
    p->pure = 1;
    zor_clear_ts(&p->ts);
  }
  return p;
}

// The argument kind is fixed from the rank the expression has now. Code that later reduces the
// argument to an element must set ARG_EXPR itself, as traverse_va_rhs, intrinsic_call and
// scalarize_call do.
static zor_actual_arglist *new_actual(zor_expr *e) {
  auto *a = static_cast<zor_actual_arglist *>(zor_getmem(sizeof(zor_actual_arglist)));
  a->u.expr = e;
  a->type = e != nullptr && e->rank > 0 ? ARG_ARRAY : ARG_EXPR;
  if (e != nullptr) a->start = a->end = e->where;
  return a;
}

// Null arguments are skipped rather than passed, so a call with only the second one given passes
// it in first place. The call takes over the expressions.
zor_code *zor_runtime_call(const char *name, zor_expr *arg1, zor_expr *arg2) {
  zor_code *c = zor_get_code(EXEC_CALL, loc());
  c->ext.sub.isym = placeholder(name);
  c->ext.sub.name = c->ext.sub.isym->name;
  c->ext.sub.sub_name = c->ext.sub.isym->name;
  zor_actual_arglist **tail = &c->ext.sub.actual;
  for (zor_expr *e : {arg1, arg2}) {
    if (e == nullptr) continue;
    *tail = new_actual(e);
    tail = &(*tail)->next;
  }
  return c;
}

// The node starts without arguments; the caller adds those it needs. The result is scalar.
zor_expr *zor_runtime_function(const char *name, bt type, int kind) {
  zor_expr *e = zor_get_expr();
  e->type = EXPR_FUNCTION;
  e->value.function.isym = placeholder(name);
  e->value.function.name = e->value.function.isym->name;
  e->value.function.iname = e->value.function.isym->name;
  e->ts.type = type;
  e->ts.kind = kind;
  e->rank = 0;
  e->where = *loc();
  return e;
}

// LBOUND or UBOUND (`name`) of `array` in dimension `dim` (from 1), of the
// pointer-integer kind.
zor_expr *zor_bound_ref(const char *name, zor_expr *array, int dim) {
  // The two entries and their names, looked up once: every loop asks.
  bound_entry &b = bound_entries[name[0] == 'u'];
  // The slot is chosen by the first letter alone, so only "lbound" and "ubound" may be passed:
  // another name would share the LBOUND slot.
  if (b.name == nullptr) {
    b.isym = zor_find_function(name);
    b.name = zor_get_string(name);
    b.iname = zor_get_fstring("_zor_%s", name);
  }
  zor_expr *e = zor_get_expr();
  e->type = EXPR_FUNCTION;
  e->value.function.isym = b.isym;
  e->value.function.name = b.name;
  e->value.function.iname = b.iname;
  // The inquiry takes over `array`. A caller that needs the array again must pass a copy.
  e->value.function.actual = new_actual(array);
  e->value.function.actual->next = new_actual(int_const(dim, zor_default_integer_kind(0)));
  e->ts.type = BT_INTEGER;
  e->ts.kind = zor_pointer_integer_kind();
  e->rank = 0;
  e->where = array->where;
  return e;
}

// Moves the contents of `e` into a new node, leaving `e` as the variable
// `sym` (a whole-array reference for an array).
static zor_expr *move_out(zor_expr *e, zor_symbol *sym) {
  // The node `e` stays at its address, so the parent expression or statement that points to it
  // needs no update; only the contents move. The caller then usually assigns the returned node to
  // `sym` in a statement placed before the current one.
  zor_expr *moved = zor_get_expr();
  int serial = moved->serial;
  *moved = *e;
  // The new node keeps its own serial number, which the copy of the whole record has just
  // overwritten.
  moved->serial = serial;
  zor_expr *v = var_expr(sym);
  v->where = e->where;
  *e = *v;
  // Only the shell is freed. The references of `v` now belong to `e`, so zor_free_expr would
  // release them while they are in use.
  zor_free(v);
  return moved;
}

// Replaces the contents of `e` by a reference to `sym`, freeing the old
// contents.
static void replace_by_var(zor_expr *e, zor_symbol *sym) { zor_free_expr(move_out(e, sym)); }

static zor_symbol *temporary(const zor_typespec *ts, int rank) {
  // Works on a copy of the type so that the caller's own length record is untouched. CHARACTER
  // values whose length is not a constant share the unknown-length marker, and several callers
  // queue a DEALLOCATE for such temporaries.
  zor_typespec t = *ts;
  if (t.type == BT_CHARACTER &&
      (t.cl == nullptr || t.cl->length == nullptr || t.cl->length->type != EXPR_CONSTANT))
    t.cl = zor_unknown_charlen;
  return zor_get_temporary(&t, rank);
}

// The same test as in `temporary`, for callers that must decide on a DEALLOCATE. Ask it of the
// original type, before the expression is moved out.
static bool unknown_length(const zor_typespec *ts) {
  return ts->type == BT_CHARACTER &&
         (ts->cl == nullptr || ts->cl->length == nullptr ||
          ts->cl->length->type != EXPR_CONSTANT);
}

static bool plain_variable(const zor_expr *e) {
  return e != nullptr && e->type == EXPR_VARIABLE && e->ref == nullptr && e->rank == 0;
}

// Evaluates the scalar expression in *slot once, before the statement, when
// it is neither a constant nor a plain variable.
static void stabilize(zor_expr *e) {
  // A second call on the same node does nothing, since the first has left a plain variable there.
  // For a(i+1:n) the start becomes a temporary t, with t = i+1 placed before the statement, while
  // n stays as it is.
  if (e == nullptr || e->type == EXPR_CONSTANT || plain_variable(e)) return;
  zor_symbol *t = temporary(&e->ts, 0);
  zor_expr *moved = move_out(e, t);
  zor_sc_insert(zor_new_assign(EXEC_ASSIGN, var_expr(t), moved));
}

// ---------------------------------------------------------------------------
// Array parts of variables
// ---------------------------------------------------------------------------

static bool pointer_component(zor_ref *r) {
  // True when a component on the path is a POINTER, so that the storage reached may lie outside
  // the variable itself.
  for (; r != nullptr; r = r->next)
    if (r->type == REF_COMPONENT && r->u.c.component != nullptr &&
        r->u.c.component->pointer)
      return true;
  return false;
}

// The first whole-array or section part of a variable, the specification
// it applies to, and the reference before it (none when it is the first).
struct array_part {
  // Null when the variable has no whole-array or section part. It points into the variable's own
  // chain and goes stale when that chain is rebuilt.
  zor_ref *ref = nullptr;
  zor_array_spec *as = nullptr;
  // Counts from 0. It lets array_base find the same part in a copy, where the pointer above is of
  // no use.
  int index = 0;  // its position in the chain
};

static array_part find_array_part(zor_expr *e) {
  array_part p;
  if (e == nullptr || e->type != EXPR_VARIABLE || e->symbol == nullptr) return p;
  // The specification follows the walk: first the symbol's own, then that of the latest component,
  // and none after an element reference, which has used it up. For x(i)%a(:) the element of x
  // clears it, component a sets it again, and the part found has index 2.
  zor_array_spec *as = e->symbol->as;
  int i = 0;
  for (zor_ref *r = e->ref; r != nullptr; r = r->next, i++) {
    if (r->type == REF_COMPONENT) {
      as = r->u.c.component != nullptr ? r->u.c.component->as : nullptr;
    } else if (r->type == REF_ARRAY) {
      if (r->u.ar.type == AR_FULL || r->u.ar.type == AR_SECTION) {
        p.ref = r;
        p.as = as;
        p.index = i;
        return p;
      }
      as = nullptr;
    }
  }
  return p;
}

// The dimension kind of subscript d, settled by the subscript's rank when
// the reference does not say.
static zor_dimen_type dimen_kind(zor_array_ref *ar, int d) {
  zor_dimen_type k = ar->dimen_type[d];
  // A subscript recorded as a single element is a vector subscript when its expression is an
  // array. In an undecided dimension a lone start is judged by its rank, and other forms, a bare
  // colon included, count as a range.
  if (k == DIMEN_ELEMENT && ar->start[d] != nullptr && ar->start[d]->rank > 0) return DIMEN_VECTOR;
  if (k == DIMEN_UNKNOWN)
    return ar->start[d] != nullptr && ar->end[d] == nullptr && ar->stride[d] == nullptr
               ? (ar->start[d]->rank > 0 ? DIMEN_VECTOR : DIMEN_ELEMENT)
               : DIMEN_RANGE;
  return k;
}

// A copy of the variable up to its array part, which becomes a whole-array
// reference: the array whose bounds the loops run over. The subscripts of
// the array part and the references after it are held aside while the
// variable is copied: copying them only to free them at once was most of
// the cost.
static zor_expr *array_base(zor_expr *e, const array_part &p) {
  // Until the two restoring lines below, `e` is cut short and has no subscripts, so nothing may
  // look at it in between. The copy then contains neither the subscripts nor the later references.
  zor_ref *part = p.ref;
  zor_ref *after = part->next;
  zor_array_ref subscripts = part->u.ar;
  part->next = nullptr;
  for (int d = 0; d < ZOR_MAX_DIMENSIONS; d++)
    part->u.ar.start[d] = part->u.ar.end[d] = part->u.ar.stride[d] = nullptr;
  zor_expr *b = zor_copy_expr(e);
  part->next = after;
  part->u.ar = subscripts;
  zor_ref *r = b->ref;
  // The part is found in the copy by position, since the copy has reference nodes of its own.
  for (int i = 0; i < p.index; i++) r = r->next;
  r->u.ar.type = AR_FULL;
  r->u.ar.dimen = 0;
  // The rank is that of the whole array, not of the section, and the old shape described the
  // section, so it is dropped.
  b->rank = p.as != nullptr ? p.as->rank : 0;
  b->shape = nullptr;
  return b;
}

static bool constant_bound(zor_expr *e) { return int_constant(e); }

// The whole array that the loops over a variable's array part run over,
// made only when a bound is not a constant.
struct array_base_of {
  zor_expr *var;
  const array_part &p;
  zor_expr *base = nullptr;
  array_base_of(zor_expr *v, const array_part &part) : var(v), p(part) {}
  // The first bound asked for keeps the base itself, the others copy it:
  // the bounds live on in the loops, so the base outlives this record.
  zor_expr *take() {
    // Copying from `base` works although it has been given away, because the bound that received
    // it stays alive while this record is in use. Do not free or rewrite the first bound before
    // the last call.
    if (base != nullptr) return zor_copy_expr(base);
    base = array_base(var, p);
    return base;
  }
};

// LBOUND (upper 0) or UBOUND (upper 1) of dimension d of the array part,
// folded for constant explicit bounds.
static zor_expr *array_bound(array_base_of &b, int d, bool upper) {
  // `d` counts from 0 while the inquiry counts dimensions from 1, hence the d + 1 below. The
  // caller owns the result, which is a constant where possible so that int_op can fold extents.
  const array_part &p = b.p;
  // The scalarizer's own array temporaries start at 1.
  if (!upper && b.var->symbol != nullptr && b.var->symbol->attr.artificial && p.index == 0 &&
      p.as != nullptr && p.as->type == AS_DEFERRED)
    return int_const(1, zor_default_integer_kind(0));
  if (p.as != nullptr && p.as->type == AS_EXPLICIT && d < p.as->rank) {
    zor_expr *e = upper ? p.as->upper[d] : p.as->lower[d];
    // The two sides are tested separately: for a(1:n) the lower bound is folded to 1 and the upper
    // one becomes an inquiry.
    if (constant_bound(e)) return zor_copy_expr(e);
  }
  return zor_bound_ref(upper ? "ubound" : "lbound", b.take(), d + 1);
}

// The number of loop dimensions a variable's array part gives, or -1 when
// its form is not one the loops can take.
static int term_rank(zor_expr *e, int depth = 0) {
  // The depth limit ends the recursion through vector subscripts of vector subscripts. For a(idx,
  // 3, 2:n) the result is 2: the vector and the range each give a dimension and the fixed 3 gives
  // none.
  array_part p = find_array_part(e);
  if (p.ref == nullptr || depth > 4) return -1;
  zor_array_ref *ar = &p.ref->u.ar;
  if (ar->type == AR_FULL) {
    // An assumed-size array has no upper bound in its last dimension, so a whole reference gives
    // no loop end. The same reason rejects an open end in that dimension below.
    if (p.as == nullptr || p.as->type == AS_ASSUMED_SIZE) return -1;
    return p.as->rank;
  }
  int n = 0;
  for (int d = 0; d < ar->dimen && d < ZOR_MAX_DIMENSIONS; d++) {
    switch (dimen_kind(ar, d)) {
    case DIMEN_ELEMENT:
      break;
    case DIMEN_RANGE:
      if (ar->end[d] == nullptr && p.as != nullptr && p.as->type == AS_ASSUMED_SIZE &&
          d == p.as->rank - 1)
        return -1;
      n++;
      break;
    case DIMEN_VECTOR:
      // A vector subscript must itself be a variable with one loop dimension, because it will be
      // indexed by the loop variable. scan_refs puts other vector expressions into temporaries
      // beforehand.
      if (ar->start[d] == nullptr || ar->start[d]->type != EXPR_VARIABLE ||
          term_rank(ar->start[d], depth + 1) != 1)
        return -1;
      n++;
      break;
    default:
      return -1;
    }
  }
  return n;
}

// The extents of the array part of variable `e`, in order; starts, ends and
// strides are first made safe to evaluate twice.
static void variable_extents(zor_expr *e, std::vector<zor_expr *> &out) {
  // Call this only after term_rank has accepted the variable: the array part is used without a
  // null test. It also needs an open context, since stabilizing a bound inserts statements before
  // the current one.
  array_part p = find_array_part(e);
  zor_array_ref *ar = &p.ref->u.ar;
  array_base_of base(e, p);
  if (ar->type == AR_FULL) {
    for (int d = 0; d < p.as->rank; d++) {
      zor_expr *ext = int_op(INTRINSIC_MINUS, array_bound(base, d, true),
                             array_bound(base, d, false));
      out.push_back(int_op(INTRINSIC_PLUS, ext, int_const(1, zor_default_integer_kind(0))));
    }
    return;
  }
  for (int d = 0; d < ar->dimen && d < ZOR_MAX_DIMENSIONS; d++) {
    zor_dimen_type k = dimen_kind(ar, d);
    if (k == DIMEN_ELEMENT) continue;
    if (k == DIMEN_VECTOR) {
      // A vector subscript contributes the length of the vector, not a range of the array it
      // indexes. The vector has one dimension, so the first extent is taken and others would be
      // freed.
      std::vector<zor_expr *> v;
      variable_extents(ar->start[d], v);
      out.push_back(v.empty() ? int_const(0, zor_default_integer_kind(0)) : v[0]);
      for (size_t i = 1; i < v.size(); i++) zor_free_expr(v[i]);
      continue;
    }
    // These expressions are used here and again in the loops, so they are reduced to constants or
    // variables first. A function reference or a costly expression is then evaluated once.
    stabilize(ar->start[d]);
    stabilize(ar->end[d]);
    stabilize(ar->stride[d]);
    zor_expr *start = ar->start[d] != nullptr ? zor_copy_expr(ar->start[d])
                                              : array_bound(base, d, false);
    zor_expr *end = ar->end[d] != nullptr ? zor_copy_expr(ar->end[d])
                                          : array_bound(base, d, true);
    zor_expr *ext = int_op(INTRINSIC_MINUS, end, start);
    if (ar->stride[d] != nullptr) {
      // The count is (end - start + stride) / stride. For 2:9:3 that is (9 - 2 + 3) / 3 = 10 / 3 =
      // 3, the elements 2, 5 and 8. The division also works for a negative stride: 9:2:-3 gives (2
      // - 9 - 3) / -3 = 3.
      ext = int_op(INTRINSIC_PLUS, ext, zor_copy_expr(ar->stride[d]));
      ext = int_op(INTRINSIC_DIVIDE, ext, zor_copy_expr(ar->stride[d]));
    } else {
      // Without a stride the extent may come out zero or negative, as for 5:2, which gives -2.
      // Used as the upper bound of an allocation from 1, that describes an array of no elements.
      ext = int_op(INTRINSIC_PLUS, ext, int_const(1, zor_default_integer_kind(0)));
    }
    out.push_back(ext);
  }
}

// The first variable of nonzero rank in an elemental expression.
static zor_expr *first_array_variable(zor_expr *e) {
  // Looks left to right, and the variable found supplies the extents of a temporary for the whole
  // expression. That is enough because the array operands of an elemental expression have the same
  // shape. Null when there is none or when a function that is not elemental stands in the way.
  if (e == nullptr || e->rank <= 0) return nullptr;
  switch (e->type) {
  case EXPR_VARIABLE:
    return e;
  case EXPR_OP: {
    zor_expr *v = first_array_variable(e->value.op.op1);
    return v != nullptr ? v : first_array_variable(e->value.op.op2);
  }
  case EXPR_FUNCTION:
    if (!zor_elemental_function(e)) return nullptr;
    for (zor_actual_arglist *a = e->value.function.actual; a != nullptr; a = a->next)
      if (a->type != ARG_ALT_RETURN)
        if (zor_expr *v = first_array_variable(a->u.expr)) return v;
    return nullptr;
  default:
    return nullptr;
  }
}

// ---------------------------------------------------------------------------
// Element loops
// ---------------------------------------------------------------------------

// The loops of one array term: per dimension a loop variable and its range.
struct loop_info {
  // Grows while the subscripts are turned into loop variables, one for each range, whole dimension
  // or vector subscript.
  int rank = 0;
  zor_symbol *var[ZOR_MAX_DIMENSIONS] = {};
  // Owned by the record until build_loops moves them into statements. `end` may be null in a term
  // that does not control the loops.
  zor_expr *start[ZOR_MAX_DIMENSIONS] = {}, *end[ZOR_MAX_DIMENSIONS] = {},
           *step[ZOR_MAX_DIMENSIONS] = {};
};

// Whether every array term of `e` can become an element reference with
// loops of rank `rank`.
static bool loops_possible(zor_expr *e, int rank) {
  // Scalars fit any rank, as they are simply repeated. The test changes nothing and must be passed
  // by all the expressions of a statement before traverse_va_rhs rewrites the first one, since
  // that rewriting cannot be undone.
  if (e == nullptr || e->rank <= 0) return true;
  switch (e->type) {
  case EXPR_OP:
    return loops_possible(e->value.op.op1, rank) && loops_possible(e->value.op.op2, rank);
  case EXPR_FUNCTION:
    // Only an elemental reference can be evaluated one element at a time. Others must have been
    // hoisted into a temporary by then, and a call through a procedure pointer is refused as well.
    if (!zor_elemental_function(e) || e->value.function.pointer != nullptr) return false;
    for (zor_actual_arglist *a = e->value.function.actual; a != nullptr; a = a->next)
      if (a->type != ARG_ALT_RETURN && !loops_possible(a->u.expr, rank)) return false;
    return true;
  case EXPR_VARIABLE:
    return term_rank(e) == rank;
  default:
    return false;
  }
}

// Turns variable `e` into an element reference subscripted by the loop
// variables of `t`, which gains one dimension per range or vector
// subscript (a vector subscript becomes an element of the vector, run by
// the same dimension).
static void va_variable(zor_expr *e, loop_info &t, bool control) {
  // Needs a variable that term_rank accepted. With `control` unset a missing end is not worked
  // out, which avoids bound inquiries that no loop would use.
  array_part p = find_array_part(e);
  zor_array_ref *ar = &p.ref->u.ar;
  array_base_of base(e, p);
  int one_kind = zor_default_integer_kind(0);
  auto add_dim = [&](zor_expr *start, zor_expr *end, zor_expr *step) {
    // Dimensions are numbered in the order in which they are met, not by their position in the
    // subscript list. In a(3, 1:n, idx) the range gets loop dimension 0 and the vector dimension
    // 1, so terms with fixed subscripts in different places still line up.
    int d = t.rank++;
    t.var[d] = zor_get_array_int();
    t.start[d] = start;
    t.end[d] = end;
    t.step[d] = step;
    return var_expr(t.var[d]);
  };
  if (ar->type == AR_FULL) {
    // A whole reference carries no subscripts, so they are created here from the declared or
    // inquired bounds: a matrix m becomes m(i,j).
    ar->dimen = p.as->rank;
    for (int d = 0; d < p.as->rank; d++) {
      ar->start[d] = add_dim(array_bound(base, d, false),
                             control ? array_bound(base, d, true) : nullptr,
                             int_const(1, one_kind));
      ar->dimen_type[d] = DIMEN_ELEMENT;
    }
  } else {
    for (int d = 0; d < ar->dimen && d < ZOR_MAX_DIMENSIONS; d++) {
      switch (dimen_kind(ar, d)) {
      case DIMEN_RANGE: {
        zor_expr *start = ar->start[d] != nullptr ? ar->start[d] : array_bound(base, d, false);
        zor_expr *end = ar->end[d] != nullptr ? ar->end[d]
                        : control            ? array_bound(base, d, true)
                                             : nullptr;
        zor_expr *step = ar->stride[d] != nullptr ? ar->stride[d] : int_const(1, one_kind);
        // The end and stride now belong to the loop record. Clearing them here keeps them from
        // having two owners, and an element reference has no use for them.
        ar->end[d] = ar->stride[d] = nullptr;
        ar->start[d] = add_dim(start, end, step);
        break;
      }
      case DIMEN_VECTOR:
        // The vector subscript is rewritten in place with the same record: a(idx(:)) becomes
        // a(idx(i)), where i runs over the bounds of idx and not over those of a.
        va_variable(ar->start[d], t, control);
        break;
      default:
        break;
      }
      ar->dimen_type[d] = DIMEN_ELEMENT;
    }
  }
  ar->type = AR_ELEMENT;
  e->rank = 0;
  e->shape = nullptr;
}

// Every array term of `e`, in order, becomes an element reference.
static void traverse_va_rhs(zor_expr *e, std::vector<loop_info> &terms) {
  // Scalar parts are left alone and so are evaluated in each iteration. All nodes above an array
  // term are marked scalar on the way back, so that the expression stays consistent from the
  // leaves to the root.
  if (e == nullptr || e->rank <= 0) return;
  switch (e->type) {
  case EXPR_OP:
    traverse_va_rhs(e->value.op.op1, terms);
    traverse_va_rhs(e->value.op.op2, terms);
    break;
  case EXPR_FUNCTION:
    for (zor_actual_arglist *a = e->value.function.actual; a != nullptr; a = a->next) {
      if (a->type == ARG_ALT_RETURN || a->u.expr == nullptr) continue;
      traverse_va_rhs(a->u.expr, terms);
      // The argument was recorded as an array when the call was built; it is an element now.
      if (a->u.expr->rank == 0) a->type = ARG_EXPR;
    }
    break;
  case EXPR_VARIABLE:
    // Only the first term's ends bound the loops; the others advance with it.
    terms.emplace_back();
    // The vector is not touched while va_variable runs, so the reference to its last entry holds.
    // The order of terms matters later: entry 0 drives the loops.
    va_variable(e, terms.back(), terms.size() == 1);
    return;
  default:
    return;
  }
  e->rank = 0;
  e->shape = nullptr;
}

// The loop nest of rank `rank` over `terms` around the statement list
// `inner`, the first dimension innermost.  The first term controls each
// loop; every other term's variable is set to its start before the loop
// and advanced by its step at the end of each iteration.
static zor_code *build_loops(std::vector<loop_info> &terms, int rank, zor_code *inner) {
  // The start of an inner dimension is assigned again on each pass of the outer loop, and the step
  // is added in each iteration. Both are therefore evaluated once, before the whole nest.
  for (size_t i = 1; i < terms.size(); i++)
    for (int d = 0; d < rank; d++) {
      stabilize(terms[i].start[d]);
      stabilize(terms[i].step[d]);
    }
  zor_code *body = inner;
  // Works from the inside out, wrapping what has been built so far. For a(1:10) = b(11:20), where
  // b controls, the result is: j = 1; DO i = 11, 20; a(j) = b(i); j = j + 1; END DO.
  for (int d = 0; d < rank; d++) {
    loop_info &c = terms[0];
    zor_code *inits = nullptr, **init_tail = &inits;
    for (size_t i = 1; i < terms.size(); i++) {
      loop_info &t = terms[i];
      zor_expr *next = new_op(INTRINSIC_PLUS, var_expr(t.var[d]), t.step[d], &t.var[d]->ts);
      zor_code *advance = zor_new_assign(EXEC_ASSIGN, var_expr(t.var[d]), next);
      // The advance goes behind everything in the body, after the inner loops, so that a full
      // iteration sees one value of the variable.
      if (body == nullptr) body = advance;
      else last_of(body)->next = advance;
      *init_tail = zor_new_assign(EXEC_ASSIGN, var_expr(t.var[d]), t.start[d]);
      init_tail = &(*init_tail)->next;
      zor_free_expr(t.end[d]);
      // The expressions now belong to the statements just built; the end of a term that does not
      // control was freed, since the first term decides when the loop stops.
      t.start[d] = t.end[d] = t.step[d] = nullptr;
    }
    zor_code *loop = zor_new_do(var_expr(c.var[d]), c.start[d], c.end[d], c.step[d], body);
    c.start[d] = c.end[d] = c.step[d] = nullptr;
    *init_tail = loop;
    // The assignments of the start values stand in front of the loop and become part of the next
    // outer body, which resets the inner variables before each run of the inner loop.
    body = inits;
  }
  return body;
}

zor_code *zor_element_loops(zor_code *inner, zor_expr **roots, int n, int rank) {
  // Two rules for callers: the roots must be nodes already used by `inner`, or placed there
  // afterwards, since they are edited in place; and on a null result `inner` still belongs to the
  // caller. Null roots are accepted and skipped.
  for (int i = 0; i < n; i++)
    if (!loops_possible(roots[i], rank)) return nullptr;
  std::vector<loop_info> terms;
  for (int i = 0; i < n; i++) traverse_va_rhs(roots[i], terms);
  // No array term means that there is nothing to loop over, for example when all the roots are
  // scalars.
  if (terms.empty() || rank <= 0 || rank > ZOR_MAX_DIMENSIONS) {
    for (loop_info &t : terms)
      for (int d = 0; d < t.rank; d++) {
        zor_free_expr(t.start[d]);
        zor_free_expr(t.end[d]);
        zor_free_expr(t.step[d]);
      }
    return nullptr;
  }
  return build_loops(terms, rank, inner);
}

// ---------------------------------------------------------------------------
// Dependencies and aliasing
// ---------------------------------------------------------------------------

static bool subscripts_use(zor_ref *r, zor_symbol *sym) {
  // Looks in array and coarray subscripts only; component and substring references are passed
  // over.
  for (; r != nullptr; r = r->next) {
    if (r->type == REF_ARRAY) {
      for (int d = 0; d < r->u.ar.dimen && d < ZOR_MAX_DIMENSIONS; d++)
        if (zor_find_variable(r->u.ar.start[d], sym) || zor_find_variable(r->u.ar.end[d], sym) ||
            zor_find_variable(r->u.ar.stride[d], sym))
          return true;
    } else if (r->type == REF_COARRAY) {
      for (int d = 0; d < r->u.car.dimen && d < ZOR_MAX_DIMENSIONS; d++)
        if (zor_find_variable(r->u.car.element[d], sym)) return true;
    }
  }
  return false;
}

static int check_variable_dependency(zor_expr *target, zor_expr *v) {
  // The bits are: 1 for the whole array of the same symbol, 2 for a section of it, 4 for a use
  // that cannot be matched element by element, 8 for a pointer on the path, and 16 for an
  // EQUIVALENCE member. Zero means that no relation was found.
  int flags = 0;
  zor_symbol *sym = v->symbol;
  if (sym == nullptr || target->symbol == nullptr) return 0;
  if (sym->attr.equivalenced) flags |= 16;
  if (sym->attr.pointer || pointer_component(v->ref)) flags |= 8;
  if (sym != target->symbol) {
    // Another variable can still depend on the target through its subscripts, as b does in a =
    // b(a).
    if (zor_find_variable(v, target->symbol)) flags |= 4;
    return flags;
  }
  // A single element of the target, as in a = a(1), would be overwritten by the loop while later
  // iterations still read it.
  if (v->rank == 0) return flags | 4;
  if (subscripts_use(v->ref, target->symbol)) flags |= 4;
  int walk = 0;
  zor_ref *rt = target->ref, *rv = v->ref;
  for (; rt != nullptr && rv != nullptr; rt = rt->next, rv = rv->next) {
    if (rt->type != rv->type) return flags | walk | 4;
    if (rv->type == REF_COMPONENT) {
      // Different components of the same variable occupy different storage, so x%a and x%b do not
      // conflict and what the walk gathered so far is dropped.
      if (rt->u.c.component != rv->u.c.component) return flags;
      continue;
    }
    if (rv->type != REF_ARRAY) continue;
    if (rv->u.ar.type == AR_FULL) walk |= 1;
    else if (rv->u.ar.type == AR_SECTION) walk |= 2;
    else return flags | walk;
  }
  // One reference goes deeper than the other, so one covers the other and the walk cannot say how
  // their elements correspond.
  if (rt != nullptr || rv != nullptr) walk |= 4;
  return flags | walk;
}

// Applies `fn` to the variables of `e`.  With `anywhere` unset, only those
// an element-by-element evaluation reads: through operations, substrings
// and the arguments of elemental functions.  With it set, every variable:
// the arguments of any function and the elements of constructors too.
template <typename F> static void walk_variables(zor_expr *e, bool anywhere, F &fn) {
  if (e == nullptr) return;
  switch (e->type) {
  case EXPR_VARIABLE:
    fn(e);
    break;
  case EXPR_OP:
    walk_variables(e->value.op.op1, anywhere, fn);
    walk_variables(e->value.op.op2, anywhere, fn);
    break;
  case EXPR_FUNCTION:
    // A function that is not elemental is not entered in the narrow mode: its arguments are read
    // before the loops start and not by them. Subscripts are not visited in either mode; the
    // function applied gets the whole variable and must look there itself.
    if (anywhere || zor_elemental_function(e))
      for (zor_actual_arglist *a = e->value.function.actual; a != nullptr; a = a->next)
        if (a->type != ARG_ALT_RETURN) walk_variables(a->u.expr, anywhere, fn);
    break;
  case EXPR_ARRAY:
  case EXPR_STRUCTURE:
    if (anywhere)
      for (zor_constructor *c = e->value.constructor.c; c != nullptr; c = c->next)
        walk_variables(c->expr, anywhere, fn);
    break;
  default:
    break;
  }
}

template <typename F> static void for_each_variable(zor_expr *e, F &&fn) {
  walk_variables(e, false, fn);
}

int zor_check_dependency(zor_expr *target, zor_expr *e) {
  if (target == nullptr || target->type != EXPR_VARIABLE) return 0;
  // Combines the bits of check_variable_dependency over all variables read by the element loops,
  // so a result of 1 means that the target appears only as the same whole array.
  int flags = 0;
  for_each_variable(e, [&](zor_expr *v) { flags |= check_variable_dependency(target, v); });
  return flags;
}

static bool pointer_like(zor_expr *v) {
  return v->symbol != nullptr && (v->symbol->attr.pointer || pointer_component(v->ref));
}
static bool target_like(zor_expr *v) {
  return v->symbol != nullptr && (v->symbol->attr.target || pointer_like(v));
}

// A variable of `source` other than the target's symbol through which the
// target's storage may be reached: either side a POINTER (a POINTER
// component counts) and the other a POINTER or TARGET, or both members of
// an EQUIVALENCE.
static bool aliased(zor_expr *target, zor_expr *source, bool any_reference) {
  if (target == nullptr || target->type != EXPR_VARIABLE || target->symbol == nullptr)
    return false;
  // The target's own symbol is left out, since check_variable_dependency deals with it.
  bool found = false;
  auto test = [&](zor_expr *v) {
    if (v->symbol == nullptr || v->symbol == target->symbol) return;
    if ((pointer_like(v) && target_like(target)) || (pointer_like(target) && target_like(v)) ||
        (v->symbol->attr.equivalenced && target->symbol->attr.equivalenced))
      found = true;
  };
  walk_variables(source, any_reference, test);
  return found;
}

// Whether `source` must be copied before it is assigned element by element
// to `target`: the same rule for array assignments, WHERE and FORALL.
bool zor_needs_copy(zor_expr *target, zor_expr *source) {
  if (target == nullptr || target->type != EXPR_VARIABLE) return false;
  int flags = zor_check_dependency(target, source);
  array_part p = find_array_part(target);
  bool section = p.ref != nullptr && p.ref->u.ar.type == AR_SECTION;
  // In a(2:5) = a(1:4) the loop would store a(2) and then read it for a(3), so the source is
  // copied first. In a = a + 1 each iteration reads only the element it stores, which gives bit 1
  // alone and needs no copy unless the target is a section, whose elements may be offset from the
  // source.
  if (flags & (2 | 4)) return true;
  if ((flags & 1) && section) return true;
  if (aliased(target, source, false)) return true;
  bool copy = false;
  for_each_variable(source, [&](zor_expr *v) {
    if (v->symbol != nullptr && v->symbol->attr.aliasable) {
      // The mark is set on temporaries holding a TRANSFER result and is used up here. The answer
      // can therefore differ between two calls with the same operands, so ask once for an
      // assignment and keep the result.
      v->symbol->attr.aliasable = 0;
      copy = true;
    }
  });
  return copy;
}

bool zor_refers_to(zor_expr *target, zor_expr *source) {
  if (target == nullptr || target->symbol == nullptr) return false;
  // Stricter than zor_needs_copy: a reference anywhere in `source` counts, also in arguments of
  // functions that are not elemental and in constructor elements. It is meant for expansions that
  // store a value in several steps, where even a harmless looking reference could see a mixture of
  // old and new values.
  return zor_find_variable(source, target->symbol) || aliased(target, source, true);
}

// ---------------------------------------------------------------------------
// Temporaries
// ---------------------------------------------------------------------------

static void scan(zor_expr *e, bool expand);
static void scalarize_structure(zor_code **link);
static void scalarize_code(zor_code **link);

// Rewrites the statement at *link in a context of its own.
static void rewrite_at(zor_code **link, void (*fn)(zor_code **)) {
  zor_sc_context ctx;
  // The context is entered before `fn` runs, so what `fn` inserts goes before the statement at
  // *link. Leaving it brings the enclosing context up to date.
  zor_sc_enter(&ctx, link);
  fn(link);
  zor_sc_leave(&ctx);
}

// Inserts `c` before the current statement and rewrites it there.
static void insert_rewritten(zor_code *c, void (*fn)(zor_code **)) {
  // The link is taken before the insertion because zor_sc_insert moves the insertion point behind
  // `c`. Afterwards this saved link is the one that leads to `c`.
  zor_code **link = info->prev_link;
  zor_sc_insert(c);
  rewrite_at(link, fn);
}

// `c` rewritten on its own, as a list to place after the current statement.
static zor_code *rewritten_alone(zor_code *c, void (*fn)(zor_code **)) {
  // Code inserted in front of `c` changes `head`, so the returned list may start with another
  // statement than `c`. The enclosing context is not involved until the caller queues the list.
  zor_code *head = c;
  rewrite_at(&head, fn);
  return head;
}

static void assignment_rewrite(zor_code **link) { zor_scalarize_assignment(link); }

// The element values of `e` appended one by one to a new CHARACTER array of
// unknown length.
static bool character_temp(zor_expr *e) {
  // With an unknown length the array cannot be allocated in advance, so the values are appended in
  // array element order, the first dimension running fastest.
  zor_symbol *t = temporary(&e->ts, e->rank);
  zor_code *start = zor_get_code(EXEC_AC_START, loc());
  start->sym = t;
  start->ext.shape = e->shape;
  zor_code *append = zor_get_code(EXEC_AC_ASSIGN, loc());
  append->sym = t;
  zor_expr *value = zor_copy_expr(e);
  int rank = e->rank;
  // Loops are tried on a copy, so a refusal leaves `e` as it was and only the copy and the two new
  // statements have to be freed. The copy is attached to the append statement after the loops have
  // turned it into an element.
  zor_code *nest = zor_element_loops(append, &value, 1, rank);
  if (nest == nullptr) {
    zor_free_expr(value);
    zor_free_statements(append);
    zor_free_statements(start);
    return false;
  }
  append->expr = value;
  // The start must come before the loops that append, and the release after the statement that
  // reads the temporary.
  zor_sc_insert(start);
  zor_sc_insert(nest);
  zor_sc_insert_after(dealloc_temp(t));
  replace_by_var(e, t);
  return true;
}

bool zor_temp_array(zor_expr *e, bool copy_out) {
  // False means that no temporary was made and `e` is still the original expression. With an
  // unknown CHARACTER length a copy back is not supported and is refused.
  if (e == nullptr || e->rank <= 0 || e->ts.type == BT_UNKNOWN) return false;
  if (unknown_length(&e->ts)) return !copy_out && character_temp(e);
  // The extents come from one array variable, so there must be one, and its loop dimensions must
  // agree with the rank of the whole expression.
  zor_expr *term = first_array_variable(e);
  if (term == nullptr || term_rank(term) != e->rank) return false;
  if (!loops_possible(e, e->rank)) return false;
  std::vector<zor_expr *> extents;
  variable_extents(term, extents);
  if (static_cast<int>(extents.size()) != e->rank) {
    for (zor_expr *x : extents) zor_free_expr(x);
    return false;
  }
  zor_symbol *t = temporary(&e->ts, e->rank);
  zor_expr *object = var_expr(t);
  zor_array_ref *ar = &object->ref->u.ar;
  // The allocation needs explicit bounds, so the whole-array reference of the new variable becomes
  // 1:extent in each dimension.
  ar->type = AR_SECTION;
  ar->dimen = e->rank;
  for (int d = 0; d < e->rank; d++) {
    ar->dimen_type[d] = DIMEN_RANGE;
    ar->start[d] = int_const(1, zor_default_integer_kind(0));
    ar->end[d] = extents[d];
  }
  zor_sc_insert(zor_new_alloc(EXEC_ALLOCATE, object, nullptr));
  // Taken before the contents move, but after variable_extents has stabilized the range bounds.
  // The copy back thus addresses the same range even if the statement changes a variable used in a
  // bound expression.
  zor_expr *back = copy_out ? zor_copy_expr(e) : nullptr;
  zor_expr *moved = move_out(e, t);
  // For a call s(a(idx)) with copy back, the order is: allocate t, t = a(idx), call s(t), a(idx) =
  // t, deallocate t. The two assignments are rewritten into loops on their own.
  insert_rewritten(zor_new_assign(EXEC_ASSIGN, var_expr(t), moved), assignment_rewrite);
  if (back != nullptr)
    zor_sc_insert_after(
        rewritten_alone(zor_new_assign(EXEC_ASSIGN, back, var_expr(t)), assignment_rewrite));
  // Queued last, so that the copy back above still finds the storage.
  zor_sc_insert_after(dealloc_temp(t));
  return true;
}

zor_symbol *zor_shaped_temp(zor_expr *shape_of, const zor_typespec *ts) {
  // Takes only the shape from `shape_of`, which is neither moved nor evaluated, and the element
  // type from `ts`. No release is queued here: the caller decides how long the temporary lives.
  // Null when the shape cannot be derived or the CHARACTER length is unknown.
  zor_expr *term = first_array_variable(shape_of);
  if (term == nullptr || term_rank(term) != shape_of->rank || unknown_length(ts)) return nullptr;
  std::vector<zor_expr *> extents;
  variable_extents(term, extents);
  zor_symbol *t = temporary(ts, shape_of->rank);
  zor_expr *object = var_expr(t);
  zor_array_ref *ar = &object->ref->u.ar;
  ar->type = AR_SECTION;
  ar->dimen = static_cast<int>(extents.size());
  for (size_t d = 0; d < extents.size(); d++) {
    ar->dimen_type[d] = DIMEN_RANGE;
    ar->start[d] = int_const(1, zor_default_integer_kind(0));
    ar->end[d] = extents[d];
  }
  zor_sc_insert(zor_new_alloc(EXEC_ALLOCATE, object, nullptr));
  return t;
}

// ---------------------------------------------------------------------------
// Function references
// ---------------------------------------------------------------------------

bool zor_elemental_function(zor_expr *e) {
  if (e == nullptr || e->type != EXPR_FUNCTION) return false;
  // For a procedure pointer the interface decides, since the procedure behind it is known only at
  // run time.
  if (e->value.function.pointer != nullptr) {
    zor_symbol *s = e->value.function.pointer->symbol;
    return s != nullptr && s->ts.interface != nullptr && s->ts.interface->attr.elemental;
  }
  if (e->value.function.isym != nullptr) return e->value.function.isym->elemental != 0;
  return e->symbol != nullptr && e->symbol->attr.elemental;
}

static bool function_pure(zor_expr *e) {
  // An elemental procedure counts as pure even when only the elemental mark is set.
  if (e->value.function.isym != nullptr) return e->value.function.isym->pure || e->value.function.isym->elemental;
  return e->symbol != nullptr && (e->symbol->attr.pure || e->symbol->attr.elemental);
}

static bool returns_pointer(zor_expr *e) {
  zor_symbol *s = e->symbol;
  if (s == nullptr || e->value.function.isym != nullptr) return false;
  // A function with a separate RESULT variable keeps the POINTER attribute there, otherwise on its
  // own symbol. Intrinsics are never reported as returning a pointer.
  zor_symbol *r = s->result != nullptr ? s->result : s;
  return r->attr.pointer != 0;
}

static bool named(zor_expr *e, const char *name) {
  zor_intrinsic_sym *isym = e->value.function.isym;
  return isym != nullptr && isym->name != nullptr && strcmp(isym->name, name) == 0;
}

static bool intrinsic_module_type(const zor_typespec *ts) {
  // These types are kept whole: their constructors are not taken apart into component assignments.
  return ts->type == BT_DERIVED && ts->derived != nullptr && ts->derived->attr.itype != ITYPE_NONE;
}

static bool empty_constructor(zor_expr *e) {
  // Such an argument or transfer item is left in place, as it has no element from which to build a
  // temporary.
  return e->type == EXPR_ARRAY && e->value.constructor.c == nullptr && !zor_is_packed(e);
}

// A scalar structure constructor (also in parentheses) becomes a temporary
// of its type, assigned component by component.
static void structure_temp(zor_expr *e) {
  zor_expr *s = e;
  while (s->type == EXPR_OP && s->value.op.operator_ == INTRINSIC_PAREN) s = s->value.op.op1;
  // The test looks through the parentheses, but the whole expression with them is moved into the
  // assignment.
  if (s->type != EXPR_STRUCTURE || s->rank != 0 || intrinsic_module_type(&s->ts)) return;
  zor_symbol *t = temporary(&e->ts, 0);
  zor_expr *moved = move_out(e, t);
  insert_rewritten(zor_new_assign(EXEC_ASSIGN, var_expr(t), moved), scalarize_code);
}

static void scalarize_actual_arg(zor_actual_arglist *a, bool pure, bool elemental) {
  // Prepares arguments in place. For an elemental reference the array arguments remain array
  // expressions, because the loops built later will index them; otherwise each must end up as
  // something that can be passed as an array.
  for (; a != nullptr; a = a->next) {
    zor_expr *e = a->u.expr;
    if (a->type == ARG_ALT_RETURN || e == nullptr || empty_constructor(e)) continue;
    // An array argument has its function references hoisted. In a scalar argument they stay where
    // they are and only their own arguments are treated.
    scan(e, e->rank > 0);
    if (e->rank > 0 && !elemental) {
      if (e->type == EXPR_FUNCTION && zor_elemental_function(e))
        (void)zor_temp_array(e, false);
      else if (e->type == EXPR_VARIABLE && zor_vector_subscripts(e))
        (void)zor_temp_array(e, !pure && a->intent != INTENT_IN);
      else if (e->type != EXPR_VARIABLE && e->type != EXPR_ARRAY && e->type != EXPR_NULL)
        (void)zor_temp_array(e, false);
    } else if (e->rank == 0) {
      structure_temp(e);
    }
  }
}

// ---------------------------------------------------------------------------
// Inline reductions
// ---------------------------------------------------------------------------

static bool contains_ac(zor_expr *e) {
  // Searches operands and function arguments but not subscripts.
  if (e == nullptr) return false;
  switch (e->type) {
  case EXPR_ARRAY:
    return true;
  case EXPR_OP:
    return contains_ac(e->value.op.op1) || contains_ac(e->value.op.op2);
  case EXPR_FUNCTION:
    for (zor_actual_arglist *a = e->value.function.actual; a != nullptr; a = a->next)
      if (a->type != ARG_ALT_RETURN && contains_ac(a->u.expr)) return true;
    return false;
  default:
    return false;
  }
}

static bool has_function(zor_expr *e) {
  // Finds any function reference, elemental ones included, and so keeps unroll_function to plain
  // operators on variables and constants.
  if (e == nullptr) return false;
  if (e->type == EXPR_FUNCTION) return true;
  if (e->type == EXPR_OP) return has_function(e->value.op.op1) || has_function(e->value.op.op2);
  return false;
}

// Gives the starting value of a reduction: 0, or 1 when `one` is set. For COMPLEX the imaginary
// part is zero in both cases, and for LOGICAL the two values are .FALSE. and .TRUE. Null for other
// types.
static zor_expr *zero_of(const zor_typespec *ts, int one) {
  const char *text = one ? "1" : "0";
  switch (ts->type) {
  case BT_INTEGER:
    return int_const(one, ts->kind);
  case BT_REAL: {
    zor_expr *e = zor_convert_real(text, ts->kind, loc());
    e->rank = 0;
    return e;
  }
  case BT_COMPLEX: {
    zor_expr *re = zor_convert_real(text, ts->kind, loc());
    zor_expr *im = zor_convert_real("0", ts->kind, loc());
    zor_expr *e = zor_convert_complex(re, im, ts->kind);
    zor_free_expr(re);
    zor_free_expr(im);
    e->rank = 0;
    return e;
  }
  case BT_LOGICAL:
    return zor_logical_expr(one, loc());
  default:
    return nullptr;
  }
}

// HUGE of the type (negated for `minus`); the INTEGER minimum is -HUGE-1.
static zor_expr *extreme_of(const zor_typespec *ts, bool minus) {
  if (ts->type == BT_INTEGER) {
    bignum h = bi_huge(ts->kind);
    // In two's complement the smallest integer lies one below the negated largest: for 32 bits,
    // -2147483647 - 1 = -2147483648. Starting there makes MAXVAL right even when all elements are
    // the minimum, and gives the result for an array without elements.
    if (minus) h = bi_int_subtract(bi_negate(h), 1);
    zor_expr *e = zor_constant_result(BT_INTEGER, ts->kind, loc());
    e->value.integer = big_permanent(big_clone(h));
    e->rank = 0;
    return e;
  }
  if (ts->type == BT_REAL && zor_get_ff(ts->kind) != nullptr) {
    bignum h = bg_huge(zor_get_ff(ts->kind));
    if (minus) h = bg_negate(h);
    zor_expr *e = zor_constant_result(BT_REAL, ts->kind, loc());
    e->value.real = big_permanent(big_clone(h));
    e->rank = 0;
    return e;
  }
  return nullptr;
}

static zor_expr *intrinsic_call(const char *name, zor_expr *a, zor_expr *b, const zor_typespec *ts) {
  zor_expr *e = zor_get_expr();
  e->type = EXPR_FUNCTION;
  e->value.function.isym = zor_find_function(name);
  // The library name is put together from the intrinsic's name, the letter of the type and its
  // kind, so `ts` must be the type on which the operation works.
  e->value.function.name = zor_get_string(name);
  e->value.function.iname = zor_get_fstring("_zor_%s_%c%d", name, zor_type_letter(ts->type), ts->kind);
  // The arguments are elements by the time the loops are built.
  e->value.function.actual = new_actual(a);
  e->value.function.actual->type = ARG_EXPR;
  if (b != nullptr) {
    e->value.function.actual->next = new_actual(b);
    e->value.function.actual->next->type = ARG_EXPR;
  }
  e->ts = *ts;
  e->rank = 0;
  e->where = *loc();
  return e;
}

// `then` may be a list; COUNT passes one statement, ANY and ALL an assignment followed by a jump.
static zor_code *if_then(zor_expr *cond, zor_code *then) {
  zor_code *c = zor_get_code(EXEC_IF, loc());
  c->expr = cond;
  c->block = then;
  return c;
}

static zor_expr *not_of(zor_expr *e) {
  zor_typespec ts = e->ts;
  return new_op(INTRINSIC_NOT, e, nullptr, &ts);
}

// SUM, PRODUCT, MAXVAL, MINVAL, COUNT, ANY, ALL and DOT_PRODUCT of plain
// array expressions become a scalar temporary computed by loops before the
// statement.  False when the reference is not one of those.
static bool unroll_function(zor_expr *e) {
  zor_intrinsic_sym *isym = e->value.function.isym;
  // Refusals come before any change, so on false the reference is untouched and the general
  // treatment of functions can go on.
  if (isym == nullptr || e->rank != 0 || e->value.function.pointer != nullptr) return false;
  // The position in this table is the number used in the tests and in the switch below, so the
  // order must not change. For the first two it also serves as the starting value, 0 for a sum and
  // 1 for a product.
  static const char *const names[] = {"sum", "product", "maxval", "minval", "count",
                                      "any", "all", "dot_product"};
  int which = -1;
  for (int i = 0; i < 8; i++)
    if (named(e, names[i])) which = i;
  if (which < 0) return false;
  zor_actual_arglist *a = e->value.function.actual;
  if (a == nullptr || a->type == ARG_ALT_RETURN || a->u.expr == nullptr) return false;
  zor_expr *x = a->u.expr, *y = nullptr;
  if (which == 7) {
    if (a->next == nullptr || a->next->u.expr == nullptr) return false;
    y = a->next->u.expr;
    if (y->rank != 1 || x->rank != 1) return false;
    for (zor_actual_arglist *b = a->next->next; b != nullptr; b = b->next)
      if (b->u.expr != nullptr) return false;
  } else {
    // DIM, MASK or any further argument that is present leaves the reference to the library.
    for (zor_actual_arglist *b = a->next; b != nullptr; b = b->next)
      if (b->u.expr != nullptr) return false;
  }
  if (x->rank <= 0 || has_function(x) || contains_ac(x) || has_function(y) || contains_ac(y))
    return false;
  if (!loops_possible(x, x->rank) || (y != nullptr && !loops_possible(y, 1))) return false;
  // A copy, since `e` becomes a variable at the end and the type is needed until then.
  const zor_typespec ts = e->ts;
  bool numeric = ts.type == BT_INTEGER || ts.type == BT_REAL || ts.type == BT_COMPLEX;
  if ((which <= 1 || which == 7) && !numeric && !(which == 7 && ts.type == BT_LOGICAL)) return false;
  if ((which == 2 || which == 3) && ts.type != BT_INTEGER && ts.type != BT_REAL) return false;

  zor_symbol *r = temporary(&ts, 0);
  // The loops rewrite copies of the arguments, so a late refusal still leaves the reference
  // intact. The originals are freed when it is replaced.
  zor_expr *elem = zor_copy_expr(x);
  zor_expr *elem2 = y != nullptr ? zor_copy_expr(y) : nullptr;
  zor_expr *roots[2] = {elem, elem2};
  int rank = x->rank;
  // The loop body first, then the loops over the element references.
  zor_code *body = nullptr, *after = nullptr;
  zor_expr *init = nullptr;
  zor_st_label *label = nullptr;
  switch (which) {
  case 0:
  case 1:
    // SUM of an array without elements is 0 and PRODUCT is 1: the loops do not run and the
    // starting value remains.
    init = zero_of(&ts, which);
    body = zor_new_assign(EXEC_ASSIGN, var_expr(r),
                          new_op(which == 0 ? INTRINSIC_PLUS : INTRINSIC_TIMES, var_expr(r), elem, &ts));
    break;
  case 2:
  case 3:
    init = extreme_of(&ts, which == 2);
    // Keeps the larger or smaller of the result so far and the element, starting from the opposite
    // extreme of the type.
    body = zor_new_assign(EXEC_ASSIGN, var_expr(r),
                          intrinsic_call(which == 2 ? "max" : "min", var_expr(r), elem, &ts));
    break;
  case 4:
    init = int_const(0, ts.kind);
    body = if_then(elem, zor_new_assign(EXEC_ASSIGN, var_expr(r),
                                        new_op(INTRINSIC_PLUS, var_expr(r), int_const(1, ts.kind), &ts)));
    break;
  case 5:
  case 6: {
    // ANY stops at the first true element: the body sets the result to .TRUE. and jumps to the
    // label. Only when the loops run to their end is the statement behind them reached, which sets
    // .FALSE. ALL is the mirror image, testing the negated element and setting .FALSE. first.
    label = zor_get_st_label(-1);
    label->defined = ST_LABEL_TARGET;
    label->referenced = ST_LABEL_TARGET;
    zor_code *set = zor_new_assign(EXEC_ASSIGN, var_expr(r), zor_logical_expr(which == 5, loc()));
    zor_code *jump = zor_get_code(EXEC_GOTO, loc());
    jump->label = label;
    set->next = jump;
    body = if_then(which == 5 ? elem : not_of(elem), set);
    after = zor_new_assign(EXEC_ASSIGN, var_expr(r), zor_logical_expr(which != 5, loc()));
    // The label needs a statement that does nothing, placed behind the final assignment so that
    // the jump skips it.
    zor_code *target = zor_get_code(EXEC_NOP, loc());
    target->here = label;
    after->next = target;
    break;
  }
  case 7: {
    init = zero_of(&ts, 0);
    zor_expr *product;
    if (ts.type == BT_LOGICAL) {
      product = new_op(INTRINSIC_AND, elem, elem2, &ts);
      product = new_op(INTRINSIC_OR, var_expr(r), product, &ts);
    } else {
      zor_expr *left = elem;
      // The definition of DOT_PRODUCT conjugates the first vector when it is COMPLEX.
      if (elem->ts.type == BT_COMPLEX) left = intrinsic_call("conjg", elem, nullptr, &elem->ts);
      product = new_op(INTRINSIC_TIMES, left, elem2, &ts);
      // Operands of different types or kinds need the usual conversion before they can be
      // multiplied. The type set in advance is cleared so that it is worked out from the operands,
      // and the product is then converted to the result type below if it still differs.
      if (left->ts.type != elem2->ts.type || left->ts.kind != elem2->ts.kind) {
        zor_clear_ts(&product->ts);
        zor_type_convert_binary(product);
      }
      product = new_op(INTRINSIC_PLUS, var_expr(r), product, &ts);
      if (product->value.op.op2->ts.type != ts.type || product->value.op.op2->ts.kind != ts.kind)
        (void)zor_convert_type(product->value.op.op2, const_cast<zor_typespec *>(&ts), 0);
    }
    body = zor_new_assign(EXEC_ASSIGN, var_expr(r), product);
    break;
  }
  }
  zor_code *nest = zor_element_loops(body, roots, y != nullptr ? 2 : 1, rank);
  if (nest == nullptr) {
    // Not expected after the checks above; the reference then stays.
    zor_free_statements(body);
    zor_free_statements(after);
    zor_free_expr(init);
    return false;
  }
  // Order of execution: starting value, loops, and for ANY and ALL the fall-through value with the
  // label. These stand before the statement, which then reads only the scalar.
  if (init != nullptr) zor_sc_insert(zor_new_assign(EXEC_ASSIGN, var_expr(r), init));
  zor_sc_insert(nest);
  zor_sc_insert(after);
  replace_by_var(e, r);
  return true;
}

static void scalarize_function(zor_expr *e, bool expand) {
  // Inline expansion is tried before the arguments are treated, since it wants them as plain array
  // expressions and not as temporaries.
  if (unroll_function(e)) return;
  bool elemental = zor_elemental_function(e);
  scalarize_actual_arg(e->value.function.actual, function_pure(e), elemental);
  if (!expand) return;
  // An elemental reference with an array result stays in the expression and is evaluated inside
  // the element loops.
  if (elemental && e->rank > 0) return;
  if (e->ts.type == BT_UNKNOWN || e->ts.type == BT_PROCEDURE) return;
  // Both facts are read before the contents move out, as `e` is only a variable afterwards.
  bool pointer = returns_pointer(e);
  bool transfer = named(e, "transfer");
  if (e->rank > 0) {
    zor_symbol *t = temporary(&e->ts, e->rank);
    t->attr.allocatable = 0;
    // The result is not copied: the temporary is a POINTER associated with the array that the
    // function delivers. It is deallocated after the statement, except when the function returns a
    // pointer, whose target belongs to others, or is TRANSFER.
    t->attr.pointer = 1;
    t->attr.noinit = 1;
    // Makes zor_needs_copy ask once for a copy of this value when it is assigned to an array.
    if (transfer) t->attr.aliasable = 1;
    zor_expr *moved = move_out(e, t);
    zor_sc_insert(zor_new_assign(EXEC_POINTER_ASSIGN, var_expr(t), moved));
    if (!transfer && !pointer) zor_sc_insert_after(dealloc_temp(t));
    return;
  }
  zor_symbol *t = temporary(&e->ts, 0);
  if (pointer) t->attr.pointer = 1;
  if (transfer) t->attr.aliasable = 1;
  bool deferred = unknown_length(&e->ts);
  zor_expr *moved = move_out(e, t);
  zor_sc_insert(zor_new_assign(pointer ? EXEC_POINTER_ASSIGN : EXEC_ASSIGN, var_expr(t), moved));
  // A scalar temporary has storage to release only when its CHARACTER length is found at run time.
  if (deferred) zor_sc_insert_after(dealloc_temp(t));
}

// ---------------------------------------------------------------------------
// Array constructors
// ---------------------------------------------------------------------------

static void ac_value(zor_code **link) {
  // Treats the value of one append statement. An array value may stay an array, but operations,
  // function results and vector-subscripted variables are first evaluated into a temporary.
  zor_code *c = *link;
  zor_expr *v = c->expr;
  if (v->type == EXPR_STRUCTURE && v->rank == 0) {
    structure_temp(v);
    return;
  }
  if (v->rank > 0) {
    scan(v, true);
    if (v->type == EXPR_OP || v->type == EXPR_FUNCTION || v->type == EXPR_CONSTANT ||
        (v->type == EXPR_VARIABLE && zor_vector_subscripts(v)))
      (void)zor_temp_array(v, false);
    return;
  }
  scan(v, false);
}

static void ac_elements(zor_constructor *c, zor_symbol *t);
static void ac_value_of(zor_constructor *c, zor_symbol *t);

// The elements of an implied DO go into the body of its loop.
static void ac_iterator(zor_constructor *c, zor_symbol *t) {
  zor_iterator *it = c->iterator;
  // The loop bounds are scanned first so that anything they generate stands before the loop and
  // not within it.
  for (zor_expr *x : {it->start, it->end, it->step}) scan(x, false);
  zor_code *loop = zor_new_do(zor_copy_expr(it->var), zor_copy_expr(it->start),
                              zor_copy_expr(it->end), zor_copy_expr(it->step), nullptr);
  // The empty loop is inserted before its body exists. The new context opens on the body with no
  // current statement, so each insertion is added at its end, and releases queued there are placed
  // at the end of the body and run in each iteration.
  zor_sc_insert(loop);
  zor_sc_context ctx;
  zor_sc_enter(&ctx, &loop->block);
  ac_value_of(c, t);
  zor_sc_leave(&ctx);
}

// The value of one element, without its implied DO: a nested constructor's
// elements, or an assignment of the value to the next element of `t`.
static void ac_value_of(zor_constructor *c, zor_symbol *t) {
  if (c->expr != nullptr && c->expr->type == EXPR_ARRAY && c->expr->ref == nullptr) {
    // Nested constructors are flattened into the same temporary: [1, [2, 3], 4] appends 1, 2, 3
    // and 4 in turn.
    ac_elements(zor_constructor_list(c->expr), t);
  } else if (c->expr != nullptr) {
    zor_code *append = zor_get_code(EXEC_AC_ASSIGN, loc());
    append->sym = t;
    append->expr = c->expr;
    // The value now belongs to the append statement. Clearing it here keeps the later freeing of
    // the constructor from releasing it a second time.
    c->expr = nullptr;
    insert_rewritten(append, ac_value);
  }
}

static void ac_elements(zor_constructor *c, zor_symbol *t) {
  for (; c != nullptr; c = c->next) {
    if (c->iterator != nullptr)
      ac_iterator(c, t);
    else
      ac_value_of(c, t);
  }
}

static void scalarize_ac(zor_expr *e) {
  if (zor_constructor_list(e) == nullptr || e->ref != nullptr) return;
  if (e->ts.type == BT_UNKNOWN || e->ts.type == BT_PROCEDURE) return;
  // The rank is at least 1, since the elements are appended to an array even when the constructor
  // has no rank recorded.
  zor_symbol *t = temporary(&e->ts, e->rank > 0 ? e->rank : 1);
  zor_code *start = zor_get_code(EXEC_AC_START, loc());
  start->sym = t;
  start->ext.shape = e->shape;
  // The start statement comes first, and the elements are then inserted behind it in source order.
  // The release waits until the statement has used the array.
  zor_sc_insert(start);
  ac_elements(e->value.constructor.c, t);
  zor_sc_insert_after(dealloc_temp(t));
  replace_by_var(e, t);
}

// ---------------------------------------------------------------------------
// Scanning expressions
// ---------------------------------------------------------------------------

static void scan_refs(zor_ref *r) {
  for (; r != nullptr; r = r->next) {
    switch (r->type) {
    case REF_ARRAY:
      for (int d = 0; d < r->u.ar.dimen && d < ZOR_MAX_DIMENSIONS; d++) {
        if (dimen_kind(&r->u.ar, d) == DIMEN_VECTOR && r->u.ar.start[d] != nullptr) {
          zor_expr *v = r->u.ar.start[d];
          scan(v, true);
          // term_rank accepts only a variable as vector subscript, so anything else, such as idx +
          // 1, is evaluated into an array temporary here.
          if (v->type != EXPR_VARIABLE) (void)zor_temp_array(v, false);
        } else {
          scan(r->u.ar.start[d], false);
        }
        scan(r->u.ar.end[d], false);
        scan(r->u.ar.stride[d], false);
      }
      break;
    case REF_SUBSTRING:
      scan(r->u.ss.start, false);
      scan(r->u.ss.end, false);
      break;
    case REF_COARRAY:
      for (int d = 0; d < r->u.car.dimen && d < ZOR_MAX_DIMENSIONS; d++)
        scan(r->u.car.element[d], false);
      break;
    default:
      break;
    }
  }
}

static void scan(zor_expr *e, bool expand) {
  // `expand` tells whether function references found in the expression are themselves moved into
  // temporaries; it is handed down through operators. Their arguments are treated in either case,
  // and subscripts are always scanned as scalars unless they are vectors.
  if (e == nullptr) return;
  switch (e->type) {
  case EXPR_OP:
    scan(e->value.op.op1, expand);
    scan(e->value.op.op2, expand);
    break;
  case EXPR_FUNCTION:
    scalarize_function(e, expand);
    break;
  case EXPR_VARIABLE:
  case EXPR_SUBSTRING:
    scan_refs(e->ref);
    break;
  case EXPR_STRUCTURE:
    // A component value that is an array needs its function results in temporaries even if the
    // structure is scanned without expansion.
    for (zor_constructor *c = e->value.constructor.c; c != nullptr; c = c->next)
      if (c->expr != nullptr) scan(c->expr, c->expr->rank > 0);
    break;
  case EXPR_ARRAY:
    scalarize_ac(e);
    break;
  default:
    break;
  }
}

void zor_sc_scan(zor_expr *e, bool expand) { scan(e, expand); }

// A scalar expression of a statement that cannot have statements after it
// (a condition, a bound): when scanning it placed statements behind the
// statement, its value goes into a temporary first, and those follow.
static void scalarize_scalar(zor_expr *e) {
  if (e == nullptr) return;
  // The queue of the context is set aside so that only what this one scan adds is seen. Releases
  // placed behind an IF would run after its blocks, and behind a RETURN not at all.
  zor_code *saved_post = info->post;
  zor_code **saved_tail = info->post_tail;
  info->post = nullptr;
  info->post_tail = &info->post;
  scan(e, false);
  zor_code *added = info->post;
  info->post = saved_post;
  info->post_tail = saved_tail;
  if (added == nullptr) return;
  // The value cannot be held in a simple scalar temporary, so the queued statements keep their
  // usual place after the statement.
  if (e->rank != 0 || e->ts.type == BT_UNKNOWN || e->ts.type == BT_PROCEDURE ||
      unknown_length(&e->ts)) {
    zor_sc_insert_after(added);
    return;
  }
  zor_symbol *t = temporary(&e->ts, 0);
  zor_expr *moved = move_out(e, t);
  // The value is saved first and the temporaries it was computed from are released next, both
  // before the statement, which then reads only the saved value.
  zor_sc_insert(zor_new_assign(EXEC_ASSIGN, var_expr(t), moved));
  zor_sc_insert(added);
}

// ---------------------------------------------------------------------------
// Array assignment
// ---------------------------------------------------------------------------

// A variable whose array part follows other parts (x%a(:)) is reached
// through a POINTER temporary associated with the array before the
// statement, so that the loops index the temporary.
static void split_ref(zor_expr *e) {
  array_part p = find_array_part(e);
  // A part at position 0 already belongs to the symbol itself and needs no detour.
  if (p.ref == nullptr || p.index == 0 || p.as == nullptr) return;
  zor_ref *prev = e->ref;
  for (int i = 1; i < p.index; i++) prev = prev->next;
  if (prev->type != REF_COMPONENT || prev->u.c.component == nullptr ||
      prev->u.c.component->ts.type == BT_UNKNOWN)
    return;
  zor_symbol *t = temporary(&prev->u.c.component->ts, p.as->rank);
  t->attr.allocatable = 0;
  t->attr.pointer = 1;
  t->as->type = AS_DEFERRED;
  // The pointer assignment copies the path up to the array, so it must be built while the chain is
  // still whole.
  zor_sc_insert(zor_new_assign(EXEC_POINTER_ASSIGN, var_expr(t), array_base(e, p)));
  zor_ref *head = e->ref;
  // Cutting the chain before the array part frees only the path in front of it. The array part and
  // what follows stay in use: x%a(2:5)%b becomes t(2:5)%b.
  prev->next = nullptr;
  zor_free_ref_list(head);
  e->ref = p.ref;
  e->symbol = t;
}

void zor_scalarize_assignment(zor_code **link) {
  zor_code *c = *link;
  // Also called from other contexts, so it checks the form itself. A refusal leaves the statement
  // alone; on success the statement becomes a no-op with the loops in front of it.
  if (c->type != EXEC_ASSIGN || c->expr == nullptr || c->expr2 == nullptr) return;
  zor_expr *target = c->expr, *source = c->expr2;
  int rank = target->rank;
  if (rank <= 0 || target->type != EXPR_VARIABLE || source->type == EXPR_ARRAY) return;
  if (source->rank > 0 && source->rank != rank) return;
  if (!loops_possible(target, rank)) return;
  zor_sc_context ctx;
  zor_sc_enter(&ctx, link);
  if (source->rank > 0) {
    array_part p = find_array_part(target);
    if (p.ref != nullptr && p.ref->u.ar.type == AR_SECTION)
      for (int d = 0; d < p.ref->u.ar.dimen && d < ZOR_MAX_DIMENSIONS; d++)
        if (dimen_kind(&p.ref->u.ar, d) == DIMEN_VECTOR &&
            zor_find_variable(p.ref->u.ar.start[d], target->symbol))
          (void)zor_temp_array(p.ref->u.ar.start[d], false);
    // Must be decided before split_ref, which replaces the symbols by pointer temporaries: the
    // comparison goes by symbol and would no longer see that both sides name the same variable.
    bool copy = zor_needs_copy(target, source);
    split_ref(source);
    split_ref(target);
    if (copy) (void)zor_temp_array(source, false);
  } else {
    split_ref(target);
    if (source->type == EXPR_STRUCTURE) {
      // A scalar source is evaluated once. Besides saving work, this keeps a = a(1) right, since
      // the loop overwrites a(1) in its first iteration.
      structure_temp(source);
    } else if (source->type != EXPR_CONSTANT && source->type != EXPR_NULL &&
               source->ts.type != BT_UNKNOWN &&
               !(plain_variable(source) && source->symbol->attr.artificial)) {
      // (A hoisted value is in a temporary already.)
      zor_symbol *t = temporary(&source->ts, 0);
      bool deferred = unknown_length(&source->ts);
      zor_expr *moved = move_out(source, t);
      zor_sc_insert(zor_new_assign(EXEC_ASSIGN, var_expr(t), moved));
      if (deferred) zor_sc_insert_after(dealloc_temp(t));
    }
  }
  zor_code *element = zor_new_assign(EXEC_ASSIGN, target, source);
  // The source comes first, so its first array term controls the loops. With a scalar source the
  // target is the first array term and controls them instead.
  zor_expr *roots[2] = {source, target};
  zor_code *nest = zor_element_loops(element, roots, 2, rank);
  if (nest == nullptr) {
    // The element statement shares its expressions with the original, which is kept, so they are
    // detached before the unused node is freed.
    element->expr = element->expr2 = nullptr;
    zor_free_statements(element);
  } else {
    // The expressions now belong to the statement inside the loops.
    c->expr = c->expr2 = nullptr;
    c->type = EXEC_NOP;
    zor_sc_insert(nest);
  }
  zor_sc_leave(&ctx);
}

// An assignment to a whole explicit-shape array of 1 to 200 elements with
// constant bounds, from a scalar or from a flat constructor of scalars,
// becomes one assignment per element.
static bool simple_ac_assign(zor_code **link) {
  zor_code *c = *link;
  zor_expr *target = c->expr, *source = c->expr2;
  if (target->type != EXPR_VARIABLE || target->rank <= 0 || target->ref == nullptr) return false;
  zor_ref *last = target->ref;
  while (last->next != nullptr) last = last->next;
  array_part p = find_array_part(target);
  // The array part must be the last reference, as an element subscript is put in its place below.
  // A section, a trailing component or bounds known only at run time are left to the loops.
  if (p.ref != last || last->u.ar.type != AR_FULL || p.as == nullptr ||
      p.as->type != AS_EXPLICIT)
    return false;
  int lower[ZOR_MAX_DIMENSIONS], extent[ZOR_MAX_DIMENSIONS];
  std::int64_t size = 1;
  for (int d = 0; d < p.as->rank; d++) {
    int lo, hi;
    if (!int_constant(p.as->lower[d]) || !int_constant(p.as->upper[d]) ||
        zor_extract_int(p.as->lower[d], &lo) != nullptr ||
        zor_extract_int(p.as->upper[d], &hi) != nullptr)
      return false;
    lower[d] = lo;
    extent[d] = hi >= lo ? hi - lo + 1 : 0;
    size *= extent[d];
    // Testing in each step also keeps the product small: it is at most 200 before the next
    // multiplication.
    if (size > 200) return false;
  }
  // A dimension with its upper bound below the lower one has extent 0 and makes the size 0.
  if (size < 1) return false;
  zor_constructor *values = nullptr;
  if (source->type == EXPR_ARRAY) {
    if (source->ref != nullptr || zor_constructor_list(source) == nullptr) return false;
    for (zor_constructor *v = source->value.constructor.c; v != nullptr; v = v->next)
      if (v->iterator != nullptr || v->expr == nullptr || v->expr->rank != 0 ||
          v->expr->type == EXPR_ARRAY)
        return false;
    // Element by element the values would see the target half assigned.
    if (zor_refers_to(target, source)) return false;
    values = source->value.constructor.c;
  } else if (source->rank != 0 || source->type == EXPR_NULL) {
    return false;
  }
  zor_sc_context ctx;
  zor_sc_enter(&ctx, link);
  // From here on the two expressions are held by the local variables and freed at the end. The
  // statement is already a no-op, so the element assignments can be inserted before it one after
  // another.
  c->expr = c->expr2 = nullptr;
  c->type = EXEC_NOP;
  zor_expr *value = nullptr;
  if (values == nullptr) {
    value = source;
    if (source->type == EXPR_STRUCTURE) {
      structure_temp(source);
    } else if (source->type != EXPR_CONSTANT && source->ts.type != BT_UNKNOWN) {
      // The value is copied once for each element, so an expression is evaluated into a temporary
      // first and only the variable is copied.
      zor_symbol *t = temporary(&source->ts, 0);
      bool deferred = unknown_length(&source->ts);
      zor_expr *moved = move_out(source, t);
      zor_sc_insert(zor_new_assign(EXEC_ASSIGN, var_expr(t), moved));
      if (deferred) zor_sc_insert_after(dealloc_temp(t));
    }
  }
  int index[ZOR_MAX_DIMENSIONS] = {};
  bool from_constructor = values != nullptr;
  for (std::int64_t n = 0; n < size; n++) {
    zor_expr *rhs;
    if (from_constructor) {
      // A constructor with fewer values than the array has elements ends the filling early.
      if (values == nullptr || values->expr == nullptr) break;
      rhs = values->expr;
      // The value moves into its own assignment and must not be freed again with the constructor.
      values->expr = nullptr;
      values = values->next;
    } else {
      rhs = zor_copy_expr(value);
    }
    zor_expr *lhs = zor_copy_expr(target);
    zor_ref *r = lhs->ref;
    while (r->next != nullptr) r = r->next;
    r->u.ar.type = AR_ELEMENT;
    r->u.ar.dimen = p.as->rank;
    for (int d = 0; d < p.as->rank; d++) {
      // The subscript is the declared lower bound plus a counter from 0: for a(0:1,2) the elements
      // are a(0,1), a(1,1), a(0,2) and a(1,2).
      r->u.ar.start[d] = int_const(lower[d] + index[d], zor_default_integer_kind(0));
      r->u.ar.dimen_type[d] = DIMEN_ELEMENT;
    }
    lhs->rank = 0;
    lhs->shape = nullptr;
    // Each assignment is rewritten on its own, so a structure value is split further into
    // components.
    insert_rewritten(zor_new_assign(EXEC_ASSIGN, lhs, rhs), scalarize_code);
    for (int d = 0; d < p.as->rank; d++) {
      // Counts like an odometer with the first dimension fastest, the order in which Fortran lays
      // out array elements and in which constructor values are given.
      if (++index[d] < extent[d]) break;
      index[d] = 0;
    }
  }
  zor_free_expr(target);
  zor_free_expr(source);
  zor_sc_leave(&ctx);
  return true;
}

// ---------------------------------------------------------------------------
// Structure constructors
// ---------------------------------------------------------------------------

static zor_expr *component_of(zor_symbol *t, zor_symbol *derived, zor_component *comp) {
  // `t` must be a scalar, since the component reference becomes the first one in its chain.
  zor_expr *e = var_expr(t);
  auto *r = static_cast<zor_ref *>(zor_getmem(sizeof(zor_ref)));
  r->type = REF_COMPONENT;
  r->u.c.name = comp->name;
  r->u.c.sym = derived;
  r->u.c.component = comp;
  r->where = e->where;
  e->ref = r;
  e->ts = comp->ts;
  e->rank = 0;
  if (comp->as != nullptr) {
    // An array component gets a whole-array reference, so that the assignment to it is treated as
    // an array assignment.
    r->next = zor_full_ref(&e->where);
    e->rank = comp->as->rank;
  }
  return e;
}

static void structure_component(zor_symbol *t, zor_symbol *derived, zor_component *comp,
                                zor_expr *value) {
  zor_expr *lhs = component_of(t, derived, comp);
  if (comp->allocatable) {
    // The component may or may not be allocated. With a status variable the DEALLOCATE does not
    // stop the program when it is not; the status itself is not looked at.
    zor_symbol *stat = zor_get_temporary_int();
    zor_sc_insert(zor_new_alloc(EXEC_DEALLOCATE, zor_copy_expr(lhs), var_expr(stat)));
    if (value->type == EXPR_NULL) {
      zor_free_expr(lhs);
      zor_free_expr(value);
      return;
    }
    // The value is evaluated before the allocation, because its bounds are asked for next.
    // Evaluating an array expression into a variable gives them something to inquire about.
    scan(value, value->rank > 0);
    if (value->rank > 0 && value->type != EXPR_VARIABLE) (void)zor_temp_array(value, false);
    zor_expr *object = zor_copy_expr(lhs);
    if (value->rank > 0 && comp->as != nullptr && value->rank == comp->as->rank) {
      zor_ref *r = object->ref->next;
      r->u.ar.type = AR_SECTION;
      r->u.ar.dimen = value->rank;
      for (int d = 0; d < value->rank; d++) {
        r->u.ar.dimen_type[d] = DIMEN_RANGE;
        // The new component takes the bounds of the value. Each inquiry owns its argument, hence
        // the separate copies.
        r->u.ar.start[d] = zor_bound_ref("lbound", zor_copy_expr(value), d + 1);
        r->u.ar.end[d] = zor_bound_ref("ubound", zor_copy_expr(value), d + 1);
      }
    } else if (comp->as != nullptr) {
      zor_free_expr(object);
      // Value and component differ in rank, as with a scalar given for an array. There are no
      // bounds to take over, so only the assignment is made.
      insert_rewritten(zor_new_assign(EXEC_ASSIGN, lhs, value), scalarize_code);
      return;
    }
    zor_sc_insert(zor_new_alloc(EXEC_ALLOCATE, object, nullptr));
    insert_rewritten(zor_new_assign(EXEC_ASSIGN, lhs, value), scalarize_code);
    return;
  }
  if (comp->pointer) {
    // Without expansion, so that a function returning a pointer remains the source of the pointer
    // assignment.
    scan(value, false);
    zor_sc_insert(zor_new_assign(EXEC_POINTER_ASSIGN, lhs, value));
    return;
  }
  insert_rewritten(zor_new_assign(EXEC_ASSIGN, lhs, value), scalarize_code);
}

static void scalarize_structure(zor_code **link) {
  zor_code *c = *link;
  zor_expr *target = c->expr, *source = c->expr2;
  if (c->type != EXEC_ASSIGN || source == nullptr || source->type != EXPR_STRUCTURE ||
      target->rank != 0 || target->type != EXPR_VARIABLE || intrinsic_module_type(&source->ts) ||
      source->ts.derived == nullptr)
    return;
  zor_symbol *derived = source->ts.derived;
  zor_component *comp = derived->components;
  zor_constructor *v = source->value.constructor.c;
  // Values and components are paired by position. All are checked to be present and equal in
  // number before anything is changed, since the loop further down relies on it.
  for (; comp != nullptr && v != nullptr; comp = comp->next, v = v->next)
    if (v->expr == nullptr) return;
  if (comp != nullptr || v != nullptr) return;
  // Component by component the values would see the target half assigned.
  if (zor_refers_to(target, source)) return;
  zor_sc_context ctx;
  zor_sc_enter(&ctx, link);
  zor_symbol *t = temporary(&target->ts, 0);
  // A pointer to the target is set up first, so subscripts in the target are evaluated once and
  // not for each component.
  t->attr.pointer = 1;
  zor_sc_insert(zor_new_assign(EXEC_POINTER_ASSIGN, var_expr(t), target));
  // The target now belongs to the pointer assignment.
  c->expr = nullptr;
  for (comp = derived->components, v = source->value.constructor.c; comp != nullptr;
       comp = comp->next, v = v->next) {
    zor_expr *value = v->expr;
    // Each value is handed on and removed from the constructor, which is freed below without them.
    v->expr = nullptr;
    structure_component(t, derived, comp, value);
  }
  zor_free_expr(source);
  c->expr2 = nullptr;
  // The caller recognizes success by this type; in the cases refused above the statement is still
  // an assignment.
  c->type = EXEC_NOP;
  zor_sc_leave(&ctx);
}

// ---------------------------------------------------------------------------
// Calls, transfers and the statement walk
// ---------------------------------------------------------------------------

static void scalarize_call(zor_code **link) {
  zor_code *c = *link;
  zor_intrinsic_sym *isym = c->ext.sub.isym;
  zor_symbol *sym = c->sym;
  bool pure = isym != nullptr ? (isym->pure || isym->elemental)
                              : sym != nullptr && (sym->attr.pure || sym->attr.elemental);
  // RANDOM_NUMBER is treated like an elemental subroutine: with an array argument it is called
  // once for each element.
  bool elemental = isym != nullptr
                       ? isym->elemental || (isym->name != nullptr && strcmp(isym->name, "random_number") == 0)
                       : sym != nullptr && sym->attr.elemental && c->ext.sub.pointer == nullptr;
  // The arguments are prepared as for a call that is not elemental. Array expressions thus become
  // variables, which the loops can index afterwards.
  scalarize_actual_arg(c->ext.sub.actual, pure, false);
  if (!elemental) return;
  int rank = 0;
  std::vector<zor_expr *> arrays;
  for (zor_actual_arglist *a = c->ext.sub.actual; a != nullptr; a = a->next)
    if (a->type != ARG_ALT_RETURN && a->u.expr != nullptr && a->u.expr->rank > rank)
      rank = a->u.expr->rank;
  if (rank == 0) return;
  for (zor_actual_arglist *a = c->ext.sub.actual; a != nullptr; a = a->next) {
    if (a->type == ARG_ALT_RETURN || a->u.expr == nullptr) continue;
    if (a->u.expr->rank == 0) continue;
    // All array arguments must fit loops of the same rank. If one does not, the call stays whole,
    // and nothing of it has been turned into elements yet.
    if (!loops_possible(a->u.expr, rank)) return;
    arrays.push_back(a->u.expr);
  }
  for (zor_actual_arglist *a = c->ext.sub.actual; a != nullptr; a = a->next)
    if (a->type != ARG_ALT_RETURN && a->u.expr != nullptr && a->u.expr->rank == 0)
      stabilize(a->u.expr);
  zor_code *call = zor_get_code(EXEC_CALL, &c->where);
  call->sym = c->sym;
  // The argument list is shared and not copied: the loops edit its expressions in place. If they
  // are refused, only the new shell may be freed, as the old statement still owns the list.
  call->ext.sub = c->ext.sub;
  zor_code *nest = zor_element_loops(call, arrays.data(), static_cast<int>(arrays.size()), rank);
  if (nest == nullptr) {
    zor_free(call);
    return;
  }
  for (zor_actual_arglist *a = call->ext.sub.actual; a != nullptr; a = a->next)
    if (a->type != ARG_ALT_RETURN) a->type = ARG_EXPR;
  // The inner call now owns the argument list; wiping the old statement leaves it with one owner.
  memset(&c->ext, 0, sizeof c->ext);
  c->type = EXEC_NOP;
  c->sym = nullptr;
  zor_sc_insert(nest);
}

static bool allocatable_after(zor_ref *r) {
  // Detects an ALLOCATABLE component behind the array part, as in x(:)%c.
  for (; r != nullptr; r = r->next)
    if (r->type == REF_COMPONENT && r->u.c.component != nullptr && r->u.c.component->allocatable)
      return true;
  return false;
}

static void scalarize_transfer(zor_code **link) {
  zor_code *c = *link;
  zor_expr *item = c->expr;
  if (item == nullptr) return;
  // For a scalar item a structure constructor is put into a temporary; other items only have their
  // parts scanned.
  if (item->rank <= 0) {
    if (item->type == EXPR_STRUCTURE) structure_temp(item);
    else scan(item, false);
    return;
  }
  if (item->type == EXPR_FUNCTION && named(item, "transfer")) return;
  if (empty_constructor(item)) return;
  scan(item, true);
  if (item->type == EXPR_VARIABLE && !zor_vector_subscripts(item)) {
    array_part p = find_array_part(item);
    // A whole array or a section can be transferred as it stands. With a vector subscript or an
    // allocatable component behind it, the elements go through a temporary, which for a READ is
    // copied back afterwards.
    if (p.ref != nullptr && !allocatable_after(p.ref->next)) return;
  }
  (void)zor_temp_array(item, c->ext.transfer == M_READ);
}

// The specifier expressions of the other input/output statements.
static void scalarize_io_tags(zor_code *c) {
  std::vector<zor_expr *> tags;
  switch (c->type) {
  case EXEC_OPEN:
    if (zor_open *o = c->ext.open)
      tags = {o->unit, o->file, o->status, o->access, o->form, o->recl, o->decimal,
              o->blank, o->position, o->action, o->delim, o->pad, o->iostat, o->convert};
    break;
  case EXEC_CLOSE:
    if (zor_close *o = c->ext.close) tags = {o->unit, o->status, o->iostat};
    break;
  case EXEC_BACKSPACE:
  case EXEC_ENDFILE:
  case EXEC_REWIND:
    if (zor_filepos *o = c->ext.filepos) tags = {o->unit, o->iostat};
    break;
  case EXEC_FLUSH:
    if (zor_flush *o = c->ext.flush) tags = {o->unit, o->iostat, o->iomsg};
    break;
  case EXEC_WAIT:
    if (zor_wait *o = c->ext.wait) tags = {o->unit, o->id, o->iostat, o->iomsg};
    break;
  case EXEC_INQUIRE:
    if (zor_inquire *o = c->ext.inquire)
      tags = {o->unit,     o->file,       o->iostat,  o->exist,     o->opened,
              o->number,   o->named,      o->name,    o->access,    o->sequential,
              o->direct,   o->form,       o->formatted, o->unformatted, o->recl,
              o->nextrec,  o->blank,      o->position, o->action,   o->read,
              o->write,    o->readwrite,  o->delim,   o->pad,       o->pos,
              o->iolength, o->size};
    break;
  default:
    break;
  }
  // Specifiers not given are null and are skipped, as are arrays. Each value goes through
  // scalarize_scalar, which keeps its own releases in front of the statement.
  for (zor_expr *e : tags)
    if (e != nullptr && e->rank == 0) scalarize_scalar(e);
}

static void scalarize_dt(zor_code *c) {
  zor_dt *dt = c->ext.dt;
  if (dt == nullptr) return;
  for (zor_expr *e : {dt->io_unit, dt->rec, dt->advance, dt->iostat, dt->size, dt->pos})
    if (e != nullptr && e->rank == 0) scalarize_scalar(e);
  zor_expr *f = dt->format_expr;
  if (f == nullptr) return;
  if (f->rank == 0) {
    scalarize_scalar(f);
  } else {
    // An array may hold the format. Calls and constructors in it have become variables after the
    // scan, and an operation still needs a temporary.
    scan(f, true);
    if (f->type == EXPR_OP) (void)zor_temp_array(f, false);
  }
}

// Statements generated by a FORALL expansion: an array assignment whose
// source refers to its target is copied through the run-time library.
static bool forall_copy_array(zor_code **link) {
  zor_code *c = *link;
  // Active only for statements generated from a FORALL, and tried before the element-by-element
  // forms. It applies when the target is reachable from the source at all, which is wider than the
  // test used for ordinary assignments.
  if (!forall_sc_flag || c->expr2->rank <= 0 || !zor_refers_to(c->expr, c->expr2)) return false;
  zor_expr *target = c->expr, *source = c->expr2;
  c->expr = c->expr2 = nullptr;
  // Both sides move into the call, so they are cleared in the assignment first.
  zor_code *call = zor_runtime_call("_zor_forall_copy_array", target, source);
  for (zor_actual_arglist *a = call->ext.sub.actual; a != nullptr; a = a->next)
    a->type = ARG_ARRAY_DESC;
  // The statement itself becomes the call, which keeps its place in the list and its label. The
  // argument list is taken over and only the shell of the helper call is freed.
  c->type = EXEC_CALL;
  c->ext.sub = call->ext.sub;
  zor_free(call);
  rewrite_at(link, scalarize_call);
  return true;
}

static void scalarize_list(zor_code **head, zor_code *stop);

static void scalarize_code(zor_code **link) {
  zor_code *c = *link;
  zor_sc_context ctx;
  switch (c->type) {
  case EXEC_ASSIGN:
    if (c->expr == nullptr || c->expr2 == nullptr) return;
    // The special forms come first, since the general path would turn a constructor into a
    // temporary and so hide it from them.
    if (forall_copy_array(link) || simple_ac_assign(link)) return;
    if (c->expr->rank > 0) {
      zor_sc_enter(&ctx, link);
      // The scans remove calls and constructors so that only terms the loops can index are left.
      // Their releases wait in this context until it is left, after the loops have been built.
      scan(c->expr, true);
      scan(c->expr2, true);
      // What the scans placed before the statement now stands at *link.
      zor_scalarize_assignment(ctx.prev_link);
      zor_sc_leave(&ctx);
      return;
    }
    if (c->expr->rank == 0 && c->expr2->rank > 0)
      zor_internal_error("scalarize_code(): scalar <- array assignment");
    if (c->expr2->type == EXPR_STRUCTURE && !intrinsic_module_type(&c->expr2->ts)) {
      rewrite_at(link, scalarize_structure);
      // A refused structure assignment is still an assignment and goes on to the ordinary scan
      // below.
      if (c->type == EXEC_NOP) return;
    }
    zor_sc_enter(&ctx, link);
    scan(c->expr, false);
    scan(c->expr2, false);
    zor_sc_leave(&ctx);
    return;
  case EXEC_POINTER_ASSIGN:
    zor_sc_enter(&ctx, link);
    if (c->expr != nullptr) scan(c->expr, c->expr->rank > 0);
    // The source is not expanded: a function returning a pointer must stay there for the
    // association to be made with its result.
    scan(c->expr2, false);
    zor_sc_leave(&ctx);
    return;
  case EXEC_CALL:
    rewrite_at(link, scalarize_call);
    return;
  case EXEC_RETURN:
  case EXEC_STOP:
  case EXEC_PAUSE:
  case EXEC_ALL_STOP:
  case EXEC_ARITHMETIC_IF:
  case EXEC_IOLENGTH:
  case EXEC_IF:
    zor_sc_enter(&ctx, link);
    scalarize_scalar(c->expr);
    zor_sc_leave(&ctx);
    return;
  case EXEC_DO:
    if (c->ext.iterator == nullptr) return;
    zor_sc_enter(&ctx, link);
    // Start, end and step are evaluated before the loop, so releasing their temporaries must not
    // wait until the loop has finished.
    scalarize_scalar(c->ext.iterator->start);
    scalarize_scalar(c->ext.iterator->end);
    scalarize_scalar(c->ext.iterator->step);
    zor_sc_leave(&ctx);
    return;
  case EXEC_SELECT:
    zor_sc_enter(&ctx, link);
    scalarize_scalar(c->expr);
    scan(c->expr2, false);
    zor_sc_leave(&ctx);
    return;
  case EXEC_FORALL: {
    // The expansion puts its statements behind the FORALL. Remembering the old successor limits
    // the inner walk to them, and the flag is not applied to the code that follows.
    zor_code *next = c->next;
    int saved = forall_sc_flag;
    zor_expand_forall(c);
    forall_sc_flag = 1;
    scalarize_list(&c->next, next);
    // Restored rather than cleared, as this FORALL may itself lie within generated statements.
    forall_sc_flag = saved;
    return;
  }
  case EXEC_WHERE: {
    int saved = forall_sc_flag;
    // The flag is switched off during the expansion, so assignments made for a WHERE follow the
    // ordinary copying rule even inside a FORALL. The returned list is linked in but not walked
    // here, and the calling walk goes on behind it.
    forall_sc_flag = 0;
    zor_code *list = zor_expand_where(c);
    forall_sc_flag = saved;
    if (list != nullptr) {
      last_of(list)->next = c->next;
      c->next = list;
    }
    return;
  }
  case EXEC_ALLOCATE:
    zor_sc_enter(&ctx, link);
    for (zor_alloc *a = c->ext.alloc_list; a != nullptr; a = a->next)
      if (a->expr != nullptr) scan_refs(a->expr->ref);
    zor_sc_leave(&ctx);
    return;
  case EXEC_READ:
  case EXEC_WRITE:
    zor_sc_enter(&ctx, link);
    scalarize_dt(c);
    zor_sc_leave(&ctx);
    return;
  case EXEC_TRANSFER:
    rewrite_at(link, scalarize_transfer);
    return;
  case EXEC_OPEN:
  case EXEC_CLOSE:
  case EXEC_BACKSPACE:
  case EXEC_ENDFILE:
  case EXEC_REWIND:
  case EXEC_FLUSH:
  case EXEC_WAIT:
  case EXEC_INQUIRE:
    zor_sc_enter(&ctx, link);
    scalarize_io_tags(c);
    zor_sc_leave(&ctx);
    return;
  case EXEC_SYNC_ALL:
  case EXEC_SYNC_TEAM:
  case EXEC_SYNC_IMAGES:
  case EXEC_SYNC_MEMORY:
    zor_sc_enter(&ctx, link);
    scalarize_scalar(c->ext.sync.stat);
    scalarize_scalar(c->ext.sync.errmsg);
    if (c->expr != nullptr && c->expr->rank > 0) scan(c->expr, true);
    zor_sc_leave(&ctx);
    return;
  default:
    return;
  }
}

// Rewrites each statement of the list from *head up to `stop` (none: the
// end), continuing after each with the statement that followed it, so that
// generated statements are not rewritten twice.  Nested lists are kept on
// a stack of their own rather than the call stack.
static void scalarize_list(zor_code **head, zor_code *stop) {
  struct cursor {
    zor_code **link;
    zor_code *stop;
  };
  std::vector<cursor> pending{{head, stop}};
  // The walk keeps the address of a link and not a statement, so that generated code can be put in
  // front of the statement at that place. `top` is not used after an entry has been pushed,
  // because that may move the vector's storage.
  while (!pending.empty()) {
    cursor &top = pending.back();
    zor_code **link = top.link;
    if (*link == nullptr || *link == top.stop) {
      pending.pop_back();
      continue;
    }
    zor_code *c = *link;
    // Read before the rewriting: what stands between the statement and this successor afterwards
    // is generated code and is stepped over.
    zor_code *next = c->next;
    scalarize_code(link);
    // The label of a rewritten statement goes to the first statement that
    // now stands in its place.
    if (*link != c && c->here != nullptr && (*link)->here == nullptr) {
      (*link)->here = c->here;
      c->here = nullptr;
    }
    while (*link != next) link = &(*link)->next;
    // The position behind the statement is stored before its blocks are pushed, so the walk
    // resumes there once they are finished.
    pending.back().link = link;
    switch (c->type) {
    case EXEC_IF:
      // The last entry pushed is taken first, so the THEN block is walked before the ELSE block.
      if (c->ext.block != nullptr) pending.push_back({&c->ext.block, nullptr});
      if (c->block != nullptr) pending.push_back({&c->block, nullptr});
      break;
    case EXEC_DO:
    case EXEC_DO_WHILE:
    case EXEC_CRITICAL:
      if (c->block != nullptr) pending.push_back({&c->block, nullptr});
      break;
    case EXEC_SELECT: {
      std::vector<zor_code **> bodies;
      // The cases are chained through `block` and each body hangs on `next`. Pushing them in
      // reverse makes the walk take them in source order.
      for (zor_code *b = c->block; b != nullptr; b = b->block) bodies.push_back(&b->next);
      for (size_t i = bodies.size(); i-- > 0;) pending.push_back({bodies[i], nullptr});
      break;
    }
    default:
      break;
    }
  }
}


void zor_scalarize(zor_namespace *ns) {
  zor_namespace *saved = zor_current_ns;
  zor_sc_context *saved_info = info;
  // Namespaces are kept on an explicit stack and a unit is rewritten before those it contains.
  std::vector<zor_namespace *> pending{ns};
  while (!pending.empty()) {
    zor_namespace *n = pending.back();
    pending.pop_back();
    // Temporaries belong to the namespace being rewritten, never to a
    // module's own tree.
    zor_current_ns = n;
    // Each namespace starts without an open context and outside any FORALL, whatever the caller
    // was doing; the caller's context and namespace are restored at the end.
    info = nullptr;
    forall_sc_flag = 0;
    scalarize_list(&n->code, nullptr);
    std::vector<zor_namespace *> inner;
    for (zor_namespace *c = n->contained; c != nullptr; c = c->sibling) inner.push_back(c);
    // Pushed in reverse so that the contained units are rewritten in the order of the list.
    for (size_t i = inner.size(); i-- > 0;) pending.push_back(inner[i]);
  }
  info = saved_info;
  zor_current_ns = saved;
}

zor_code *zor_scalarize_spec_expr(zor_expr *e) {
  if (e == nullptr) return nullptr;
  // An expression in a specification has no statement, so a no-op stands in for one and gives the
  // context something to insert before and after.
  zor_code *holder = zor_get_code(EXEC_NOP, &e->where);
  zor_code *head = holder;
  zor_sc_context ctx;
  zor_sc_enter(&ctx, &head);
  scalarize_scalar(e);
  // Must be found out before the context is left, since the queued statements are then spliced in
  // and the queue no longer tells.
  bool generated = head != holder || ctx.post != nullptr;
  if (generated) {
    // The holder becomes the last statement: the value into a temporary.
    zor_symbol *t = zor_get_temporary_int();
    // `e` becomes a reference to an INTEGER temporary, so the expression must be one with an
    // integer value. The returned list has to run before `e` is evaluated. Statements queued for
    // afterwards follow the assignment, when the value has been saved.
    zor_expr *moved = move_out(e, t);
    holder->type = EXEC_ASSIGN;
    holder->expr = var_expr(t);
    holder->expr2 = moved;
  }
  zor_sc_leave(&ctx);
  if (!generated) {
    // Freed only after the context that points to it has been left. A null result means that no
    // code is needed and the expression can be evaluated directly.
    zor_free(holder);
    return nullptr;
  }
  return head;
}
