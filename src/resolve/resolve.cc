// Resolution of a program unit's namespace and its contained procedures.
#include <initializer_list>

#include "resolve/resolve.h"

// The checks of every declaration, expression and statement of the unit
// are added here; until then a unit is accepted as parsed, except that
// every symbol gets a flavor, names in actual argument lists are settled,
// and the SELECT constructs (and computed GO TOs) of its code are checked.

// Whether an expression's type and rank are known (a null pointer counts
// as known: it is never a valid selector).  A function reference
// keeps an unknown type and rank until expressions are fully resolved; a
// SELECT on such a selector is left unchecked rather than rejected.
static bool settled(zor_expr *e) {
  return e != nullptr &&
         (e->type == EXPR_NULL || (e->ts.type != BT_UNKNOWN && e->rank >= 0));
}

// The SELECT statements of a statement list, at any depth of nesting.
// Returns FAILURE when one of them failed; the others are still checked.
static zor_try resolve_selects(zor_code *code) {
  zor_try t = SUCCESS;
  for (zor_code *c = code; c != nullptr; c = c->next) {
    switch (c->type) {
    case EXEC_SELECT:
      if (zor_resolve_expr(c->expr) == FAILURE ||
          zor_resolve_expr(c->expr2) == FAILURE)
        t = FAILURE;
      else if (settled(c->expr != nullptr ? c->expr : c->expr2) &&
               zor_resolve_select(c) == FAILURE)
        t = FAILURE;
      [[fallthrough]];
    case EXEC_WHERE:
      // Clauses chained through `block`, each with its body in `next`.
      for (zor_code *b = c->block; b != nullptr; b = b->block)
        if (resolve_selects(b->next) == FAILURE) t = FAILURE;
      break;
    case EXEC_IF:
      if (resolve_selects(c->block) == FAILURE) t = FAILURE;
      if (resolve_selects(c->ext.block) == FAILURE) t = FAILURE;
      break;
    case EXEC_DO: case EXEC_DO_WHILE: case EXEC_FORALL: case EXEC_CRITICAL:
      if (resolve_selects(c->block) == FAILURE) t = FAILURE;
      break;
    default:
      break;
    }
  }
  return t;
}

// A name that no declaration made anything in particular (a dummy argument,
// a local that is only typed or only used) is a variable, unless it is
// EXTERNAL or INTRINSIC or a generic of its name exists: then a procedure,
// a function when it also has DIMENSION.
static void give_flavor(zor_symbol *sym) {
  if (sym->attr.use_assoc || sym->attr.flavor != FL_UNKNOWN) return;
  zor_namespace *ns = sym->ns;
  bool generic = ns != nullptr &&
                 zor_find_symtree(ns->generic_root, sym->name) != nullptr;
  if (sym->attr.external || sym->attr.intrinsic || generic) {
    sym->attr.flavor = FL_PROCEDURE;
    if (sym->attr.dimension) sym->attr.function = 1;
  } else {
    sym->attr.flavor = FL_VARIABLE;
  }
}

// A bare name in an actual argument list stays a name when the parser
// cannot tell a variable from a procedure; once every symbol has its
// flavor, it is settled the way the parser settles names already known.
static void settle_expr(zor_expr *e);

static void settle_actuals(zor_actual_arglist *a) {
  for (; a != nullptr; a = a->next)
    if (a->type != ARG_ALT_RETURN) settle_expr(a->u.expr);
}

static void settle_refs(zor_ref *r) {
  for (; r != nullptr; r = r->next) {
    switch (r->type) {
    case REF_ARRAY:
      for (int d = 0; d < r->u.ar.dimen && d < ZOR_MAX_DIMENSIONS; d++) {
        settle_expr(r->u.ar.start[d]);
        settle_expr(r->u.ar.end[d]);
        settle_expr(r->u.ar.stride[d]);
      }
      break;
    case REF_COARRAY:
      for (int d = 0; d < r->u.car.dimen && d < ZOR_MAX_DIMENSIONS; d++)
        settle_expr(r->u.car.element[d]);
      break;
    case REF_SUBSTRING:
      settle_expr(r->u.ss.start);
      settle_expr(r->u.ss.end);
      break;
    default:
      break;
    }
  }
}

static void settle_expr(zor_expr *e) {
  if (e == nullptr) return;
  if (e->type == EXPR_UNKNOWN && e->symbol != nullptr) {
    zor_symbol *sym = e->symbol;
    if (sym->attr.flavor == FL_VARIABLE || sym->attr.flavor == FL_PARAMETER) {
      e->type = EXPR_VARIABLE;
      if (e->ts.type == BT_UNKNOWN) e->ts = sym->ts;
    } else if (sym->attr.flavor == FL_PROCEDURE) {
      e->type = EXPR_VARIABLE;
      e->ts.type = BT_PROCEDURE;
    }
  }
  settle_refs(e->ref);
  switch (e->type) {
  case EXPR_OP:
    settle_expr(e->value.op.op1);
    settle_expr(e->value.op.op2);
    break;
  case EXPR_FUNCTION:
    settle_actuals(e->value.function.actual);
    break;
  case EXPR_ARRAY:
  case EXPR_STRUCTURE:
    for (zor_constructor *c = e->value.constructor.c; c != nullptr; c = c->next) {
      settle_expr(c->expr);
      if (c->iterator != nullptr) {
        settle_expr(c->iterator->start);
        settle_expr(c->iterator->end);
        settle_expr(c->iterator->step);
      }
    }
    break;
  default:
    break;
  }
}

// The specifier expressions of an input/output statement.
static void settle_io(zor_code *c) {
  auto all = [](std::initializer_list<zor_expr *> list) {
    for (zor_expr *e : list) settle_expr(e);
  };
  switch (c->type) {
  case EXEC_OPEN: {
    const zor_open *o = c->ext.open;
    all({o->unit, o->file, o->status, o->access, o->form, o->recl, o->decimal, o->blank,
         o->position, o->action, o->delim, o->pad, o->iostat, o->convert});
    break;
  }
  case EXEC_CLOSE:
    all({c->ext.close->unit, c->ext.close->status, c->ext.close->iostat});
    break;
  case EXEC_BACKSPACE: case EXEC_ENDFILE: case EXEC_REWIND:
    all({c->ext.filepos->unit, c->ext.filepos->iostat});
    break;
  case EXEC_FLUSH:
    all({c->ext.flush->unit, c->ext.flush->iostat, c->ext.flush->iomsg});
    break;
  case EXEC_WAIT:
    all({c->ext.wait->unit, c->ext.wait->id, c->ext.wait->iostat, c->ext.wait->iomsg});
    break;
  case EXEC_INQUIRE: {
    const zor_inquire *q = c->ext.inquire;
    all({q->unit, q->file, q->iostat, q->exist, q->opened, q->number, q->named, q->name,
         q->access, q->sequential, q->direct, q->form, q->formatted, q->unformatted, q->recl,
         q->nextrec, q->blank, q->position, q->action, q->read, q->write, q->readwrite,
         q->delim, q->pad, q->pos, q->iolength, q->size});
    break;
  }
  case EXEC_READ: case EXEC_WRITE: {
    const zor_dt *dt = c->ext.dt;
    all({dt->io_unit, dt->format_expr, dt->rec, dt->advance, dt->iostat, dt->size,
         dt->ambig, dt->pos, dt->decimal});
    break;
  }
  default:
    break;
  }
}

// Every expression of a statement list that can hold such a name, at any
// depth of nesting.
static void settle_code(zor_code *code) {
  for (zor_code *c = code; c != nullptr; c = c->next) {
    settle_expr(c->expr);
    settle_expr(c->expr2);
    switch (c->type) {
    case EXEC_CALL:
      settle_actuals(c->ext.sub.actual);
      break;
    case EXEC_DO:
      if (c->ext.iterator != nullptr) {
        settle_expr(c->ext.iterator->start);
        settle_expr(c->ext.iterator->end);
        settle_expr(c->ext.iterator->step);
      }
      settle_code(c->block);
      break;
    case EXEC_SELECT:
    case EXEC_WHERE:
      for (zor_code *b = c->block; b != nullptr; b = b->block) {
        settle_expr(b->expr);
        settle_code(b->next);
      }
      break;
    case EXEC_IF:
      settle_code(c->block);
      settle_code(c->ext.block);
      break;
    case EXEC_DO_WHILE: case EXEC_FORALL: case EXEC_CRITICAL:
      settle_code(c->block);
      break;
    default:
      settle_io(c);
      break;
    }
  }
}

// The bounds and the character length of a symbol's declaration hold
// expressions too (`real :: r(size(x))`), which the module writer and the
// dump meet.
static void settle_bounds(zor_array_spec *as) {
  if (as == nullptr) return;
  for (int d = 0; d < as->rank && d < ZOR_MAX_DIMENSIONS; d++) {
    settle_expr(as->lower[d]);
    settle_expr(as->upper[d]);
  }
}

static void settle_length(const zor_typespec &ts) {
  if (ts.type == BT_CHARACTER && ts.cl != nullptr) settle_expr(ts.cl->length);
}

static void settle_symbol(zor_symbol *sym) {
  settle_bounds(sym->as);
  settle_length(sym->ts);
  settle_expr(sym->value);
  for (zor_component *c = sym->components; c != nullptr; c = c->next) {
    settle_bounds(c->as);
    settle_length(c->ts);
    settle_expr(c->initializer);
  }
}

zor_try zor_resolve(zor_namespace *ns) {
  zor_namespace *old_ns = zor_current_ns;
  zor_current_ns = ns;
  zor_traverse_ns(ns, give_flavor);
  zor_traverse_ns(ns, settle_symbol);
  settle_code(ns->code);
  zor_try t = resolve_selects(ns->code);
  for (zor_namespace *child = ns->contained; child != nullptr;
       child = child->sibling)
    if (zor_resolve(child) == FAILURE) t = FAILURE;
  zor_current_ns = old_ns;
  return t;
}
