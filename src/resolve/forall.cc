// FORALL and WHERE: the checks of a FORALL index list made while the
// statement is resolved, and the search for a variable in an expression
// that the FORALL rules need.  (The expansion into loops comes later.)

#include "intrinsics/intrinsics.h"
#include "resolve/resolve.h"

static bool find_in_ref(zor_ref *r, zor_symbol *sym);

static bool find_in_actual(zor_actual_arglist *a, zor_symbol *sym) {
  for (; a != nullptr; a = a->next)
    if (a->type != ARG_ALT_RETURN && zor_find_variable(a->u.expr, sym))
      return true;
  return false;
}

static bool find_in_iterator(zor_iterator *it, zor_symbol *sym) {
  return it != nullptr &&
         (zor_find_variable(it->var, sym) || zor_find_variable(it->start, sym) ||
          zor_find_variable(it->end, sym) || zor_find_variable(it->step, sym));
}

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

bool zor_find_variable(zor_expr *e, zor_symbol *sym) {
  if (e == nullptr) return false;
  switch (e->type) {
  case EXPR_VARIABLE:
    if (e->symbol == sym) return true;
    return find_in_ref(e->ref, sym);
  case EXPR_OP:
    return zor_find_variable(e->value.op.op1, sym) ||
           zor_find_variable(e->value.op.op2, sym);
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
  if (e->ts.kind != var->ts.kind) (void)zor_convert_type(e, &var->ts, 1);
  return SUCCESS;
}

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
    if (f->stride->type == EXPR_CONSTANT &&
        zor_compare_expr_int(f->stride, 0) == CMP_EQ) {
      zor_error("FORALL stride at %L cannot be zero", &f->stride->where);
      return FAILURE;
    }
  }
  // No index may depend on an index of the same list.
  for (zor_forall_iterator *f = list; f != nullptr; f = f->next) {
    zor_symbol *sym = f->var->symbol;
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
