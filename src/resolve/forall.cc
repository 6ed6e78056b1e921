// FORALL and WHERE: the checks of a FORALL index list made while the
// statement is resolved, the search for a variable in an expression that
// the FORALL rules need, and the expansion of both constructs into loops,
// temporaries and calls of the run-time library that keeps their masks.

#include <cstring>
#include <vector>

#include "arith/arith.h"
#include "intrinsics/intrinsics.h"
#include "parse/parse.h"
#include "resolve/resolve.h"

static bool find_in_ref(zor_ref *r, zor_symbol *sym);

// Argument entries of type ARG_ALT_RETURN are skipped because u.expr is read only for the other
// kinds. An empty list gives false.
static bool find_in_actual(zor_actual_arglist *a, zor_symbol *sym) {
  for (; a != nullptr; a = a->next)
    if (a->type != ARG_ALT_RETURN && zor_find_variable(a->u.expr, sym))
      return true;
  return false;
}

// An array constructor element without an implied DO has a null iterator, which counts as no
// match. The iterator's own variable is searched too, not just its bounds and step.
static bool find_in_iterator(zor_iterator *it, zor_symbol *sym) {
  return it != nullptr &&
         (zor_find_variable(it->var, sym) || zor_find_variable(it->start, sym) ||
          zor_find_variable(it->end, sym) || zor_find_variable(it->step, sym));
}

// Walks the whole chain, so a match in a later reference is found after earlier ones fail. For an
// expression such as x(k)(i:j) the array reference is searched first, then the substring bounds.
// Reference types without a case hold nothing this search looks at and are passed over.
static bool find_in_ref(zor_ref *r, zor_symbol *sym) {
  for (; r != nullptr; r = r->next) {
    switch (r->type) {
    case REF_ARRAY:
      for (int d = 0; d < r->u.ar.dimen && d < ZOR_MAX_DIMENSIONS; d++)
        if (zor_find_variable(r->u.ar.start[d], sym) ||
            zor_find_variable(r->u.ar.end[d], sym) ||
            zor_find_variable(r->u.ar.stride[d], sym))
          return true;
      break;
    case REF_COARRAY:
      for (int d = 0; d < r->u.car.dimen && d < ZOR_MAX_DIMENSIONS; d++)
        if (zor_find_variable(r->u.car.element[d], sym)) return true;
      break;
    case REF_SUBSTRING:
      if (zor_find_variable(r->u.ss.start, sym) ||
          zor_find_variable(r->u.ss.end, sym))
        return true;
      break;
    default:
      break;
    }
  }
  return false;
}

// Symbols are compared by pointer, not by name, so two variables of the same name in different
// scopes stay distinct. A null expression gives false, which lets callers pass omitted bounds and
// strides without testing them. For a(i+1) searched for i, the variable a does not match,
// find_in_ref reaches the subscript, and the operator case finds i as op1.
bool zor_find_variable(zor_expr *e, zor_symbol *sym) {
  if (e == nullptr) return false;
  switch (e->type) {
  case EXPR_VARIABLE:
    if (e->symbol == sym) return true;
    return find_in_ref(e->ref, sym);
  case EXPR_OP:
    return zor_find_variable(e->value.op.op1, sym) ||
           zor_find_variable(e->value.op.op2, sym);
  // The search covers the arguments and any reference on the result; the symbol of the function
  // itself is not compared.
  case EXPR_FUNCTION:
    return find_in_actual(e->value.function.actual, sym) ||
           find_in_ref(e->ref, sym);
  case EXPR_ARRAY:
  case EXPR_STRUCTURE:
    for (zor_constructor *c = e->value.constructor.c; c != nullptr; c = c->next)
      if (zor_find_variable(c->expr, sym) || find_in_iterator(c->iterator, sym))
        return true;
    return false;
  case EXPR_SUBSTRING:
    return find_in_ref(e->ref, sym);
  case EXPR_CONSTANT:
  case EXPR_NULL:
    return false;
  default:
    // A name the parser could not settle yet still names its symbol.
    if (e->symbol == sym) return true;
    return find_in_ref(e->ref, sym);
  }
}

// Resolves a variable without counting it as a use of its symbol.
static zor_try resolve_unused(zor_expr *e) {
  if (e == nullptr || e->symbol == nullptr) return zor_resolve_expr(e);
  // The attribute is saved before resolution and put back whether or not resolution succeeds, so
  // naming a variable as a FORALL index leaves its use state as it was.
  const unsigned used = e->symbol->attr.used;
  zor_try t = zor_resolve_expr(e);
  e->symbol->attr.used = used;
  return t;
}

static bool scalar_integer(zor_expr *e) {
  return e != nullptr && e->ts.type == BT_INTEGER && e->rank == 0;
}

// One bound or the stride of an index: a scalar INTEGER converted to the
// kind of the index variable.
static zor_try check_forall_bound(zor_expr *e, zor_expr *var, const char *what) {
  if (zor_resolve_expr(e) == FAILURE) return FAILURE;
  if (!scalar_integer(e)) {
    zor_error("FORALL %s expression at %L must be a scalar INTEGER", what,
              &e->where);
    return FAILURE;
  }
  // The conversion gives the loop bound the kind of the index variable. It comes after the type
  // check, so only a scalar INTEGER is ever converted.
  if (e->ts.kind != var->ts.kind) (void)zor_convert_type(e, &var->ts, 1);
  return SUCCESS;
}

// Two passes over the list: the first resolves and checks each index with its bounds, the second
// looks for dependences between them. The second starts only when the first has succeeded for the
// full list, so the symbols it compares come from resolved expressions. The first error ends the
// check with FAILURE, and one message is given at most from this function itself.
zor_try zor_resolve_forall_iterators(zor_forall_iterator *list) {
  for (zor_forall_iterator *f = list; f != nullptr; f = f->next) {
    if (resolve_unused(f->var) == FAILURE) return FAILURE;
    if (!scalar_integer(f->var) || f->var->type != EXPR_VARIABLE) {
      zor_error("FORALL Iteration variable at %L must be a scalar INTEGER",
                &f->var->where);
      return FAILURE;
    }
    f->var->symbol->attr.st_construct = 1;
    if (check_forall_bound(f->start, f->var, "start") == FAILURE ||
        check_forall_bound(f->end, f->var, "end") == FAILURE ||
        check_forall_bound(f->stride, f->var, "stride") == FAILURE)
      return FAILURE;
    // Only a constant stride can be compared here. A stride held in a variable passes this test
    // whatever value it has at run time.
    if (f->stride->type == EXPR_CONSTANT &&
        zor_compare_expr_int(f->stride, 0) == CMP_EQ) {
      zor_error("FORALL stride at %L cannot be zero", &f->stride->where);
      return FAILURE;
    }
  }
  // No index may depend on an index of the same list.
  for (zor_forall_iterator *f = list; f != nullptr; f = f->next) {
    zor_symbol *sym = f->var->symbol;
    // The inner loop includes f itself, so an index is also rejected in its own bounds. With
    // (i=1:n, j=i:n), the pass for i finds it in the start of j and reports it; the order of the
    // two indices in the list makes no difference.
    for (zor_forall_iterator *g = list; g != nullptr; g = g->next) {
      zor_expr *parts[3] = {g->start, g->end, g->stride};
      for (zor_expr *e : parts)
        if (zor_find_variable(e, sym)) {
          zor_error("Forall iterator '%s' cannot appear in "
                    "subscript/stride expression at %L",
                    sym->name, &e->where);
          return FAILURE;
        }
    }
  }
  return SUCCESS;
}

// ---------------------------------------------------------------------------
// FORALL expansion
// ---------------------------------------------------------------------------

// The statement after which generated statements go (inserting advances
// it), the nesting of expansions, whether the outermost FORALL needs the
// final copy-array call, and the index list and mask of the FORALL whose
// loops wrap a WHERE being expanded inside it.
static zor_code *current_node;
static int level;
static int copy_done_flag;
static zor_forall_iterator *current_iterator;
static zor_expr *current_mask;
// The index variables of every FORALL being expanded.
static std::vector<zor_symbol *> forall_indices;

// Swapping with an empty vector also gives up the storage of forall_indices, which clear() would
// keep.
void zor_forall_reset() {
  current_node = nullptr;
  level = 0;
  copy_done_flag = 0;
  current_iterator = nullptr;
  current_mask = nullptr;
  std::vector<zor_symbol *>().swap(forall_indices);
}

// One replacement: reads of old_ in a statement become reads of new_, the copy made by
// forall_copy.
struct forall_rename {
  zor_symbol *old_, *new_;
};

// The argument must not be null, since its next pointer is read at once.
static zor_code *last_statement(zor_code *c) {
  while (c->next != nullptr) c = c->next;
  return c;
}

// Splices a whole chain in after current_node and moves current_node to the chain's tail, so
// successive calls keep their order. With A followed by B and current_node at A, adding X, Y gives
// A, X, Y, B and leaves current_node at Y. A null chain changes nothing; otherwise current_node
// must be set.
static void add(zor_code *c) {
  if (c == nullptr) return;
  zor_code *tail = last_statement(c);
  tail->next = current_node->next;
  current_node->next = c;
  current_node = tail;
}

static zor_expr *var_of(zor_symbol *sym) { return zor_get_variable_expr(sym, &zor_current_locus); }

// Builds an IF on the negated result of _zor_forall_get whose body is a CYCLE of the given loop.
// The call carries no index values, so it has to run once per innermost iteration, in the same
// order in which the mask values were saved.
static zor_code *forall_get_test(zor_code *loop) {
  zor_expr *get = zor_runtime_function("_zor_forall_get", BT_LOGICAL, zor_default_logical_kind());
  zor_expr *cond = zor_get_expr();
  cond->type = EXPR_OP;
  cond->value.op.operator_ = INTRINSIC_NOT;
  cond->value.op.op1 = get;
  cond->ts = get->ts;
  cond->rank = 0;
  cond->where = zor_current_locus;
  zor_code *skip = zor_get_code(EXEC_CYCLE, &zor_current_locus);
  skip->ext.block = loop;
  zor_code *test = zor_get_code(EXEC_IF, &zor_current_locus);
  test->expr = cond;
  test->block = skip;
  return test;
}

// One DO per index, the first outermost, around `body`; with `mask`, the
// innermost body first skips the iterations whose saved mask is false.
static zor_code *build_loops(zor_forall_iterator *list, zor_code *body, bool mask) {
  // The list is linked forwards but the nest is built from the inside out, so the indices are
  // gathered first and visited backwards. For (i, j) the loop over j is made around the body, then
  // the loop over i around that. An empty list returns the body as it is, with no mask test.
  std::vector<zor_forall_iterator *> its;
  for (zor_forall_iterator *f = list; f != nullptr; f = f->next) its.push_back(f);
  zor_code *inner = body;
  for (size_t i = its.size(); i-- > 0;) {
    zor_forall_iterator *f = its[i];
    // Index and bounds are copied because one list serves several nests: the mask's and one or
    // more for the body statements. The list keeps its own expressions until zor_expand_forall
    // frees them.
    zor_code *loop = zor_new_do(zor_copy_expr(f->var), zor_copy_expr(f->start),
                                zor_copy_expr(f->end), zor_copy_expr(f->stride), inner);
    // Only the innermost loop gets the test, placed ahead of the body so that CYCLE skips the body
    // alone. Testing in an outer loop as well would fetch more mask values than were saved.
    if (i + 1 == its.size() && mask) {
      zor_code *test = forall_get_test(loop);
      test->next = inner;
      loop->block = test;
    }
    inner = loop;
  }
  return inner;
}

// Wraps a piece of an expanded WHERE in the loops of the FORALL around it, and returns the list
// unchanged when there is none. Each call builds a separate nest, so one piece runs for the full
// index range before the next piece starts.
zor_code *zor_forall_loops(zor_code *list) {
  if (current_iterator == nullptr || list == nullptr) return list;
  return build_loops(current_iterator, list, current_mask != nullptr);
}

bool zor_expanding_forall() { return current_iterator != nullptr; }

// forall_indices holds the indices of enclosing FORALLs as well, so a subscript that depends on an
// outer index counts too.
static bool uses_index(zor_expr *e) {
  for (zor_symbol *s : forall_indices)
    if (zor_find_variable(e, s)) return true;
  return false;
}

static bool ref_uses_index(zor_ref *r) {
  for (; r != nullptr; r = r->next) {
    if (r->type == REF_ARRAY) {
      for (int d = 0; d < r->u.ar.dimen && d < ZOR_MAX_DIMENSIONS; d++)
        if (uses_index(r->u.ar.start[d]) || uses_index(r->u.ar.end[d]) ||
            uses_index(r->u.ar.stride[d]))
          return true;
    } else if (r->type == REF_SUBSTRING) {
      if (uses_index(r->u.ss.start) || uses_index(r->u.ss.end)) return true;
    } else if (r->type == REF_COARRAY) {
      for (int d = 0; d < r->u.car.dimen && d < ZOR_MAX_DIMENSIONS; d++)
        if (uses_index(r->u.car.element[d])) return true;
    }
  }
  return false;
}

// Duplicates must be kept out because forall_body makes one copy for each entry; a variable read
// twice in a statement still needs just one.
static void list_once(std::vector<zor_symbol *> &vars, zor_symbol *sym) {
  for (zor_symbol *s : vars)
    if (s == sym) return;
  vars.push_back(sym);
}

// Every variable anywhere in `e` (subscripts and arguments included).
template <typename F> static void each_variable(zor_expr *e, F &fn) {
  if (e == nullptr) return;
  switch (e->type) {
  case EXPR_VARIABLE:
    fn(e);
    for (zor_ref *r = e->ref; r != nullptr; r = r->next)
      if (r->type == REF_ARRAY)
        for (int d = 0; d < r->u.ar.dimen && d < ZOR_MAX_DIMENSIONS; d++) {
          each_variable(r->u.ar.start[d], fn);
          each_variable(r->u.ar.end[d], fn);
          each_variable(r->u.ar.stride[d], fn);
        }
    break;
  case EXPR_OP:
    each_variable(e->value.op.op1, fn);
    each_variable(e->value.op.op2, fn);
    break;
  case EXPR_FUNCTION:
    for (zor_actual_arglist *a = e->value.function.actual; a != nullptr; a = a->next)
      if (a->type != ARG_ALT_RETURN) each_variable(a->u.expr, fn);
    break;
  case EXPR_ARRAY:
  case EXPR_STRUCTURE:
    for (zor_constructor *c = e->value.constructor.c; c != nullptr; c = c->next)
      each_variable(c->expr, fn);
    break;
  default:
    break;
  }
}

// The variables of `source` that the assignment to `target` must read from
// a copy: the target's own variable when it is read through an index or
// the target itself depends on an index, and any variable through which
// the target's storage may be reached (a POINTER and its TARGET, an
// EQUIVALENCE).
static void check_temps(zor_expr *target, zor_expr *source, std::vector<zor_symbol *> &vars,
                        bool pointer_assignment = false) {
  if (target == nullptr || source == nullptr || target->type != EXPR_VARIABLE ||
      target->symbol == nullptr)
    return;
  // Two array operands that overlap are not listed for a copy here. The flag instead makes the
  // outermost zor_expand_forall end with the copy-array call.
  if (target->rank > 0 && source->rank > 0 && zor_refers_to(target, source)) {
    copy_done_flag = 1;
    return;
  }
  bool target_index = ref_uses_index(target->ref);
  // With a = (1, 2, 3), the statement a(i) = a(i-1) for i = 2:3 must give (1, 1, 2). Run directly,
  // the second iteration would read the new a(2) and give (1, 1, 1). Here the target depends on i
  // and the source names the same symbol, so a is listed and the reads go to its copy. For x = x +
  // 1 with no index on either side nothing is listed.
  auto test = [&](zor_expr *v) {
    if (v->symbol == nullptr) return;
    if (v->symbol == target->symbol) {
      if (target_index || ref_uses_index(v->ref)) list_once(vars, v->symbol);
      return;
    }
    // A pointer assignment reads no values through an alias: its target
    // must stay the object itself.
    if (target_index && !pointer_assignment && v->symbol->attr.flavor == FL_VARIABLE) {
      if (zor_refers_to(target, v)) list_once(vars, v->symbol);
    }
  };
  each_variable(source, test);
}

// Counts arguments from zero and returns null when the list is too short or the entry is an
// ARG_ALT_RETURN. Callers here treat argument 0 of a defined assignment as its target and argument
// 1 as its source.
static zor_expr *call_arg(zor_code *c, int n) {
  zor_actual_arglist *a = c->ext.sub.actual;
  for (int i = 0; a != nullptr && i < n; i++) a = a->next;
  return a != nullptr && a->type != ARG_ALT_RETURN ? a->u.expr : nullptr;
}

static void find_forall_temps(zor_code *c, std::vector<zor_symbol *> &vars);

// Clauses are linked through block and the statements of a clause through next. Nested WHEREs are
// handled in a first sweep; the second compares the targets of this level with the masks of this
// level, including masks of other clauses.
static void where_temps(zor_code *w, std::vector<zor_symbol *> &vars) {
  for (zor_code *clause = w->block; clause != nullptr; clause = clause->block)
    for (zor_code *s = clause->next; s != nullptr; s = s->next)
      if (s->type == EXEC_WHERE) where_temps(s, vars);
  for (zor_code *clause = w->block; clause != nullptr; clause = clause->block)
    for (zor_code *s = clause->next; s != nullptr; s = s->next) {
      zor_expr *target = s->type == EXEC_ASSIGN ? s->expr
                         : s->type == EXEC_CALL ? call_arg(s, 0)
                                                : nullptr;
      if (target == nullptr || target->symbol == nullptr) continue;
      // A target that any clause's mask reads is read from a copy there.
      for (zor_code *other = w->block; other != nullptr; other = other->block)
        if (other->expr != nullptr && zor_refers_to(target, other->expr))
          list_once(vars, target->symbol);
      if (s->type == EXEC_ASSIGN) check_temps(s->expr, s->expr2, vars);
    }
}

// Lists the variables whose old values the statement needs while its loops are already storing new
// ones. It must run before the statement is expanded, while targets and sources are still
// recognisable, and any type without a case is an internal error.
static void find_forall_temps(zor_code *c, std::vector<zor_symbol *> &vars) {
  switch (c->type) {
  case EXEC_ASSIGN:
    check_temps(c->expr, c->expr2, vars);
    break;
  case EXEC_POINTER_ASSIGN:
    check_temps(c->expr, c->expr2, vars, true);
    break;
  case EXEC_CALL:
    check_temps(call_arg(c, 0), call_arg(c, 1), vars);
    break;
  case EXEC_FORALL:
    // The indices of this inner FORALL are not yet in forall_indices when the outer one searches
    // it, so only dependence on outer indices shows up here. The inner statements are searched
    // again when the inner FORALL is itself expanded.
    for (zor_code *s = c->block; s != nullptr; s = s->next) {
      zor_expr *target = s->type == EXEC_ASSIGN || s->type == EXEC_POINTER_ASSIGN ? s->expr
                         : s->type == EXEC_CALL ? call_arg(s, 0)
                                                : nullptr;
      if (target != nullptr && c->expr != nullptr && target->symbol != nullptr &&
          zor_find_variable(c->expr, target->symbol))
        list_once(vars, target->symbol);
      find_forall_temps(s, vars);
    }
    break;
  case EXEC_WHERE:
    where_temps(c, vars);
    break;
  case EXEC_NOP:
    break;
  default:
    zor_internal_error("find_forall_temps(): Bad type");
  }
}

static void rename_expr(zor_expr *e, const std::vector<forall_rename> &renames, bool keep_symbol);

// Subscripts and substring bounds are reads, even on the left of an assignment, so they are
// renamed with keep_symbol off.
static void rename_refs(zor_ref *r, const std::vector<forall_rename> &renames) {
  for (; r != nullptr; r = r->next) {
    if (r->type == REF_ARRAY) {
      for (int d = 0; d < r->u.ar.dimen && d < ZOR_MAX_DIMENSIONS; d++) {
        rename_expr(r->u.ar.start[d], renames, false);
        rename_expr(r->u.ar.end[d], renames, false);
        rename_expr(r->u.ar.stride[d], renames, false);
      }
    } else if (r->type == REF_SUBSTRING) {
      rename_expr(r->u.ss.start, renames, false);
      rename_expr(r->u.ss.end, renames, false);
    } else if (r->type == REF_COARRAY) {
      for (int d = 0; d < r->u.car.dimen && d < ZOR_MAX_DIMENSIONS; d++)
        rename_expr(r->u.car.element[d], renames, false);
    }
  }
}

// keep_symbol protects only the top variable and is not passed down. For a target v(v(i)) with v
// copied to t, the result is v(t(i)): the store still goes to v, while the subscript reads the old
// value.
static void rename_expr(zor_expr *e, const std::vector<forall_rename> &renames, bool keep_symbol) {
  if (e == nullptr) return;
  switch (e->type) {
  case EXPR_VARIABLE:
    if (!keep_symbol)
      for (const forall_rename &r : renames)
        if (e->symbol == r.old_) {
          e->symbol = r.new_;
          // Stopping at the first match means a symbol is replaced once and the new one is not
          // looked up again.
          break;
        }
    rename_refs(e->ref, renames);
    break;
  case EXPR_SUBSTRING:
    rename_refs(e->ref, renames);
    break;
  case EXPR_OP:
    rename_expr(e->value.op.op1, renames, false);
    rename_expr(e->value.op.op2, renames, false);
    break;
  case EXPR_FUNCTION:
    for (zor_actual_arglist *a = e->value.function.actual; a != nullptr; a = a->next)
      if (a->type != ARG_ALT_RETURN) rename_expr(a->u.expr, renames, false);
    break;
  case EXPR_ARRAY:
  case EXPR_STRUCTURE:
    for (zor_constructor *c = e->value.constructor.c; c != nullptr; c = c->next) {
      rename_expr(c->expr, renames, false);
      if (c->iterator != nullptr) {
        rename_expr(c->iterator->start, renames, false);
        rename_expr(c->iterator->end, renames, false);
        rename_expr(c->iterator->step, renames, false);
      }
    }
    break;
  default:
    break;
  }
}

static void rename_forall_temps(zor_code *c, const std::vector<forall_rename> &renames) {
  switch (c->type) {
  case EXEC_ASSIGN:
  case EXEC_POINTER_ASSIGN:
    rename_expr(c->expr, renames, true);
    rename_expr(c->expr2, renames, false);
    break;
  // The first argument receives the value of the defined assignment and keeps its symbol; the
  // remaining arguments are reads and are renamed in full.
  case EXEC_CALL: {
    bool first = true;
    for (zor_actual_arglist *a = c->ext.sub.actual; a != nullptr; a = a->next, first = false)
      if (a->type != ARG_ALT_RETURN) rename_expr(a->u.expr, renames, first);
    break;
  }
  case EXEC_FORALL:
    rename_expr(c->expr, renames, false);
    for (zor_code *s = c->block; s != nullptr; s = s->next) rename_forall_temps(s, renames);
    break;
  case EXEC_WHERE:
    if (c->block != nullptr) rename_expr(c->block->expr, renames, false);
    for (zor_code *clause = c->block; clause != nullptr; clause = clause->block)
      for (zor_code *s = clause->next; s != nullptr; s = s->next) rename_forall_temps(s, renames);
    break;
  case EXEC_NOP:
    break;
  default:
    zor_internal_error("rename_forall_temps(): Bad type");
  }
}

// The copy of variable `sym` that the statement reads instead of it.
static zor_symbol *forall_copy(zor_symbol *sym) {
  // A scalar is saved by one plain assignment. Its temporary lacks the dimension attribute that
  // forall_body tests, so no deallocation follows it.
  if (sym->as == nullptr || !sym->attr.dimension) {
    zor_symbol *t = zor_get_temporary(&sym->ts, 0);
    add(zor_new_assign(EXEC_ASSIGN, var_of(t), var_of(sym)));
    return t;
  }
  int rank = sym->as->rank;
  zor_symbol *t = zor_get_temporary(&sym->ts, rank);
  zor_expr *object = var_of(t);
  zor_array_ref *ar = &object->ref->u.ar;
  ar->type = AR_SECTION;
  ar->dimen = rank;
  // The copy takes the bounds of the original, so the same subscripts reach the same elements. For
  // a(0:4) the allocation is t(lbound(a,1):ubound(a,1)), that is t(0:4), and a(i-1) can become
  // t(i-1) without shifting. The intrinsics count dimensions from 1, hence d + 1.
  for (int d = 0; d < rank; d++) {
    ar->dimen_type[d] = DIMEN_RANGE;
    ar->start[d] = zor_bound_ref("lbound", var_of(sym), d + 1);
    ar->end[d] = zor_bound_ref("ubound", var_of(sym), d + 1);
  }
  add(zor_new_alloc(EXEC_ALLOCATE, object, nullptr));
  // These two nodes bracket the copy. Scalarizing may replace the assignment by several
  // statements, so afterwards current_node is moved forward from before until its next is after,
  // which makes the following add() go behind all of them. This also works when after is null.
  zor_code *before = current_node;
  zor_code *after = current_node->next;
  add(zor_new_assign(EXEC_ASSIGN, var_of(t), var_of(sym)));
  zor_scalarize_assignment(&before->next);
  // The copy's loops went in before it, any deallocations after it.
  current_node = before;
  while (current_node->next != after) current_node = current_node->next;
  return t;
}

// Gives one statement its own complete loop nest, so it finishes for the whole index range before
// the next statement begins, as FORALL requires. The copies are added first and therefore run
// ahead of the loops, the statement is then renamed to read them, and their deallocations follow.
// The statement must arrive with its next pointer cleared.
static void forall_body(zor_code *s, zor_forall_iterator *list, zor_expr *mask) {
  std::vector<zor_symbol *> vars;
  find_forall_temps(s, vars);
  std::vector<forall_rename> renames;
  for (zor_symbol *v : vars) renames.push_back({v, forall_copy(v)});
  if (!renames.empty()) rename_forall_temps(s, renames);
  switch (s->type) {
  case EXEC_ASSIGN:
  case EXEC_POINTER_ASSIGN:
  case EXEC_CALL:
    add(build_loops(list, s, mask != nullptr));
    break;
  // The inner FORALL is expanded in place first: s turns into an EXEC_NOP that heads the generated
  // statements. That whole chain then becomes the body of the outer loops, so inner bounds and
  // mask are evaluated anew in each outer iteration.
  case EXEC_FORALL: {
    zor_code *saved = current_node;
    zor_expand_forall(s);
    current_node = saved;
    add(build_loops(list, s, mask != nullptr));
    break;
  }
  case EXEC_WHERE: {
    // The WHERE expansion reads the list and mask through these globals, in zor_forall_loops and
    // zor_expanding_forall. The earlier values are put back afterwards so that later code is not
    // wrapped in these loops by mistake.
    zor_forall_iterator *saved_iterator = current_iterator;
    zor_expr *saved_mask = current_mask;
    current_iterator = list;
    current_mask = mask;
    zor_code *generated = zor_expand_where(s);
    current_iterator = saved_iterator;
    current_mask = saved_mask;
    // The expanded WHERE is now an EXEC_NOP and goes in ahead of the statements generated from it,
    // which zor_expand_where returns without inserting.
    add(s);
    add(generated);
    break;
  }
  case EXEC_NOP:
    add(s);
    break;
  default:
    zor_internal_error("zor_expand_forall(): Bad code node");
  }
  for (const forall_rename &r : renames)
    if (r.new_->attr.dimension) add(zor_new_alloc(EXEC_DEALLOCATE, var_of(r.new_), nullptr));
}

// A start, end or stride that is not a constant is evaluated once.
static void forall_bound(zor_expr **slot) {
  // The expression itself moves into the assignment and the slot gets a reference to the
  // temporary. Every nest copies the bounds, so without this a body that changes n in (i=1:n)
  // would alter the range of later statements. Constants and absent parts stay as they are.
  zor_expr *e = *slot;
  if (e == nullptr || e->type == EXPR_CONSTANT) return;
  zor_symbol *t = zor_get_temporary(&e->ts, 0);
  add(zor_new_assign(EXEC_ASSIGN, var_of(t), e));
  *slot = var_of(t);
}

// Turns c into an EXEC_NOP and places the generated statements right after it, ahead of what
// followed c. They save the indices, fix the bounds, save the mask, run one nest per body
// statement, release the mask and restore the indices. Calls nest through forall_body, so the
// globals changed here are put back at the end.
void zor_expand_forall(zor_code *c) {
  zor_code *saved_node = current_node;
  zor_locus saved_locus = zor_current_locus;
  size_t saved_indices = forall_indices.size();
  // The flag belongs to the outermost FORALL: it is cleared there only, so that a nested one can
  // set it and have it still seen at the end.
  if (level++ == 0) copy_done_flag = 0;
  current_node = c;
  zor_current_locus = c->where;
  zor_forall_iterator *list = c->ext.forall_iterator;
  for (zor_forall_iterator *f = list; f != nullptr; f = f->next) {
    // The saved value keeps the index's own kind.
    f->save = zor_get_temporary(&f->var->ts, 0);
    add(zor_new_assign(EXEC_ASSIGN, var_of(f->save), zor_copy_expr(f->var)));
    forall_bound(&f->start);
    forall_bound(&f->end);
    forall_bound(&f->stride);
    if (f->var->symbol != nullptr) forall_indices.push_back(f->var->symbol);
  }
  zor_expr *mask = c->expr;
  // The mask is evaluated over the full index range before any body statement runs, so assignments
  // in the body cannot change which iterations are active. This nest is built without the mask
  // test because the values it would read are only now being saved.
  if (mask != nullptr) {
    add(zor_runtime_call("_zor_forall_start", nullptr, nullptr));
    add(build_loops(list, zor_runtime_call("_zor_forall_save", zor_copy_expr(mask), nullptr), false));
  }
  zor_code *body = c->block;
  c->block = nullptr;
  // The next statement is fetched before s is cut loose, because forall_body links s into the
  // generated code and overwrites its next pointer.
  while (body != nullptr) {
    zor_code *s = body;
    body = body->next;
    s->next = nullptr;
    forall_body(s, list, mask);
  }
  if (mask != nullptr) add(zor_runtime_call("_zor_forall_done", nullptr, nullptr));
  std::vector<zor_forall_iterator *> its;
  for (zor_forall_iterator *f = list; f != nullptr; f = f->next) its.push_back(f);
  // The generated DO loops use the program's own index variables, so their earlier values are
  // stored back here. The assignments take copies because the index expressions are freed below.
  for (size_t i = its.size(); i-- > 0;)
    add(zor_new_assign(EXEC_ASSIGN, zor_copy_expr(its[i]->var), var_of(its[i]->save)));
  // level is still 1 only in the outermost expansion, so the call appears once, after everything
  // nested in it.
  if (level == 1 && copy_done_flag)
    add(zor_runtime_call("_zor_forall_copy_array_done", nullptr, nullptr));
  level--;
  // The nodes are freed through the vector, since following the list would read the next pointer
  // of a node already freed. The save symbols are still named by the generated code and are left
  // alone.
  for (zor_forall_iterator *f : its) {
    zor_free_expr(f->var);
    zor_free_expr(f->start);
    zor_free_expr(f->end);
    zor_free_expr(f->stride);
    zor_free(f);
  }
  c->ext.forall_iterator = nullptr;
  zor_free_expr(c->expr);
  c->expr = nullptr;
  c->type = EXEC_NOP;
  c->where = current_node->where;
  // Drops the indices this FORALL pushed and keeps those of the enclosing ones.
  forall_indices.resize(saved_indices);
  current_node = saved_node;
  zor_current_locus = saved_locus;
}

// ---------------------------------------------------------------------------
// WHERE expansion
// ---------------------------------------------------------------------------

// The mask of one clause: its elements written to the run-time mask stack.
static void expand_where_mask(zor_expr *mask) {
  // Takes over the mask expression, which ends up as an argument of the write call. A mask that is
  // neither a variable, an operation nor an elemental function is first evaluated into a temporary
  // array, so the element loops have something to subscript.
  zor_sc_scan(mask, true);
  if (mask->type != EXPR_VARIABLE && !(mask->type == EXPR_OP || zor_elemental_function(mask)))
    (void)zor_temp_array(mask, false);
  zor_typespec logical;
  zor_clear_ts(&logical);
  logical.type = BT_LOGICAL;
  logical.kind = zor_default_logical_kind();
  if (mask->ts.type == BT_LOGICAL && mask->ts.kind != logical.kind)
    (void)zor_convert_type(mask, &logical, 0);
  // The kind is read after the conversion above, so the number passed describes the elements
  // really written. If the default LOGICAL kind is 4, a mask of kind 1 is converted and 4 is
  // passed.
  zor_code *write = zor_runtime_call("_zor_where_write", mask, zor_int_expr(mask->ts.kind));
  write->ext.sub.actual->next->cb = CB_VALUE;
  zor_expr *roots[1] = {write->ext.sub.actual->u.expr};
  zor_code *nest = mask->rank > 0 ? zor_element_loops(write, roots, 1, mask->rank) : nullptr;
  if (nest == nullptr) nest = write;
  write->ext.sub.actual->type = ARG_EXPR;
  // Within a FORALL this wraps the write in the index loops, so mask elements for the whole index
  // range are written before the clause's statements run.
  zor_sc_insert(zor_forall_loops(nest));
}

// A masked assignment (or defined assignment) inside a clause: element
// loops around a test of the run-time mask.
static void expand_where_assignment(zor_code *s) {
  // Statements the scan generates are collected in a list of their own that begins at head. They
  // are wrapped together with the assignment at the end, so that within a FORALL set-up depending
  // on an index stays inside its loops.
  zor_code *head = s;
  zor_sc_context ctx;
  zor_sc_enter(&ctx, &head);
  zor_expr *target = s->type == EXEC_CALL ? call_arg(s, 0) : s->expr;
  int rank = target != nullptr ? target->rank : 0;
  if (s->type == EXEC_CALL) {
    for (zor_actual_arglist *a = s->ext.sub.actual; a != nullptr; a = a->next)
      if (a->type != ARG_ALT_RETURN) zor_sc_scan(a->u.expr, a->u.expr != nullptr && a->u.expr->rank > 0);
  } else {
    zor_sc_scan(s->expr, true);
    zor_sc_scan(s->expr2, true);
  }
  // inner shares the expression pointers with s for now. Below, exactly one of the two has them
  // cleared, so each expression keeps a single owner and is not freed twice.
  zor_code *inner = zor_get_code(s->type, &s->where);
  inner->expr = s->expr;
  inner->expr2 = s->expr2;
  inner->sym = s->sym;
  inner->ext = s->ext;
  zor_code *test = zor_get_code(EXEC_IF, &s->where);
  // The read call takes no position, so the element loops must evaluate this test once per
  // element, in the order in which _zor_where_write stored the mask.
  test->expr = zor_runtime_function("_zor_where_read", BT_LOGICAL, zor_default_logical_kind());
  test->block = inner;
  zor_code *nest = nullptr;
  if (rank > 0) {
    std::vector<zor_expr *> roots;
    if (s->type == EXEC_CALL) {
      for (zor_actual_arglist *a = s->ext.sub.actual; a != nullptr; a = a->next)
        if (a->type != ARG_ALT_RETURN && a->u.expr != nullptr && a->u.expr->rank > 0)
          roots.push_back(a->u.expr);
    } else {
      // A scalar source has no elements to subscript and is not made a root; the target always is
      // in this branch, since its rank is above zero.
      if (s->expr2->rank > 0) roots.push_back(s->expr2);
      roots.push_back(s->expr);
    }
    nest = zor_element_loops(test, roots.data(), static_cast<int>(roots.size()), rank);
    if (nest != nullptr && s->type == EXEC_CALL)
      for (zor_actual_arglist *a = s->ext.sub.actual; a != nullptr; a = a->next)
        if (a->type != ARG_ALT_RETURN) a->type = ARG_EXPR;
  } else {
    // With a scalar target there are no element loops. The statement becomes the body of a DO from
    // 1 to the result of _zor_where_bits, and test is detached from inner before it is freed so
    // that inner survives.
    zor_symbol *count = zor_get_temporary_int();
    zor_expr *bits = zor_runtime_function("_zor_where_bits", BT_INTEGER, zor_pointer_integer_kind());
    nest = zor_new_do(var_of(count), zor_int_expr(1), bits, zor_int_expr(1), inner);
    test->block = nullptr;
    zor_free_statements(test);
  }
  if (nest == nullptr) {
    // A form the element loops do not take stays a masked assignment.
    test->block = nullptr;
    zor_free_statements(test);
    memset(&inner->ext, 0, sizeof inner->ext);
    inner->expr = inner->expr2 = nullptr;
    zor_free_statements(inner);
    if (s->type == EXEC_ASSIGN) s->type = EXEC_WHERE_ASSIGN;
  } else {
    // The nest now owns the expressions. s gives them up and stays in the list as an EXEC_NOP,
    // which keeps head valid if it still points at s.
    s->expr = s->expr2 = nullptr;
    memset(&s->ext, 0, sizeof s->ext);
    s->sym = nullptr;
    s->type = EXEC_NOP;
    zor_sc_insert(nest);
  }
  zor_sc_leave(&ctx);
  zor_sc_insert(zor_forall_loops(head));
}

// Expects a statement already unlinked from its clause. Each case inserts its result at the
// current insertion point, so the output keeps the order of the source.
static void expand_where_body(zor_code *s) {
  switch (s->type) {
  case EXEC_NOP:
    zor_sc_insert(s);
    return;
  case EXEC_ASSIGN:
  case EXEC_CALL: {
    zor_expr *target = s->type == EXEC_CALL ? call_arg(s, 0) : s->expr;
    zor_expr *source = s->type == EXEC_CALL ? call_arg(s, 1) : s->expr2;
    // Inside a FORALL the assignment is left whole as an EXEC_WHERE_ASSIGN within the index loops;
    // element loops are not built for it here.
    if (s->type == EXEC_ASSIGN && zor_expanding_forall()) {
      s->type = EXEC_WHERE_ASSIGN;
      zor_sc_insert(zor_forall_loops(s));
      return;
    }
    // For a = a(3:1:-1) with a = (1, 2, 3), storing element by element would give (3, 2, 3), since
    // a(1) is overwritten before it is read for a(3). Going through t gives (3, 2, 1). If no
    // shaped temporary can be made, control falls through to the plain expansion.
    if (s->type == EXEC_ASSIGN && target != nullptr && target->rank > 0 && source != nullptr &&
        source->rank > 0 && zor_needs_copy(target, source)) {
      // Through a temporary shaped like the target.
      if (zor_symbol *t = zor_shaped_temp(target, &target->ts)) {
        zor_expr *whole = zor_get_variable_expr(t, &s->where);
        // Both halves are expanded under the same mask, so only selected elements are computed
        // into t and only those are read back from it.
        expand_where_assignment(zor_new_assign(EXEC_ASSIGN, whole, source));
        s->expr2 = zor_get_variable_expr(t, &s->where);
        expand_where_assignment(s);
        zor_sc_insert(zor_new_alloc(EXEC_DEALLOCATE, zor_get_variable_expr(t, &s->where), nullptr));
        return;
      }
    }
    expand_where_assignment(s);
    return;
  }
  case EXEC_WHERE: {
    zor_code *generated = zor_expand_where(s);
    zor_sc_insert(s);
    zor_sc_insert(generated);
    return;
  }
  default:
    zor_internal_error("expand_where_body(): Bad statement");
  }
}

// Returns the generated statements as a separate list and leaves c as an empty EXEC_NOP; the
// caller inserts both. The start and done calls stay outside any FORALL loops and bracket the
// clauses, while masks and assignments in between are wrapped in those loops piece by piece.
zor_code *zor_expand_where(zor_code *c) {
  zor_locus saved_locus = zor_current_locus;
  zor_current_locus = c->where;
  zor_code *head = nullptr;
  zor_sc_context ctx;
  zor_sc_enter(&ctx, &head);
  zor_sc_insert(zor_runtime_call("_zor_where_start", nullptr, nullptr));
  // _zor_where_elsewhere1 is called only before the first masked ELSEWHERE. For masks m1, m2, m3
  // and a final plain ELSEWHERE the sequence is start, write m1, elsewhere1, write m2, write m3,
  // elsewhere2, done, with the clause bodies in between.
  bool elsewhere1 = false;
  for (zor_code *clause = c->block; clause != nullptr; clause = clause->block) {
    if (clause != c->block) {
      if (clause->expr == nullptr) {
        zor_sc_insert(zor_runtime_call("_zor_where_elsewhere2", nullptr, nullptr));
      } else if (!elsewhere1) {
        elsewhere1 = true;
        zor_sc_insert(zor_runtime_call("_zor_where_elsewhere1", nullptr, nullptr));
      }
    }
    if (clause->expr != nullptr) {
      zor_expr *mask = clause->expr;
      // Mask and body are detached from the clause because the generated code takes them over.
      // Freeing c->block at the end then releases just the emptied clauses.
      clause->expr = nullptr;
      expand_where_mask(mask);
    }
    zor_code *body = clause->next;
    clause->next = nullptr;
    while (body != nullptr) {
      zor_code *s = body;
      body = body->next;
      s->next = nullptr;
      expand_where_body(s);
    }
  }
  zor_sc_insert(zor_runtime_call("_zor_where_done", nullptr, nullptr));
  zor_sc_leave(&ctx);
  zor_free_statements(c->block);
  c->block = nullptr;
  zor_free_expr(c->expr);
  c->expr = nullptr;
  c->type = EXEC_NOP;
  zor_current_locus = saved_locus;
  return head;
}
