// Resolution of a program unit's namespace and its contained procedures.
#include "resolve/resolve.h"

// The checks of every declaration, expression and statement of the unit
// are added here; until then a unit is accepted as parsed, except that
// every symbol gets a flavor and the SELECT constructs (and computed GO
// TOs) of its code are checked.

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

zor_try zor_resolve(zor_namespace *ns) {
  zor_namespace *old_ns = zor_current_ns;
  zor_current_ns = ns;
  zor_traverse_ns(ns, give_flavor);
  zor_try t = resolve_selects(ns->code);
  for (zor_namespace *child = ns->contained; child != nullptr;
       child = child->sibling)
    if (zor_resolve(child) == FAILURE) t = FAILURE;
  zor_current_ns = old_ns;
  return t;
}
