// Weak stand-ins for the freeing and temporary routines that the symbol
// table calls but whose full forms belong to the expression and array
// utilities and the parser.  Each keeps the contract declared in tree.h;
// a regular definition elsewhere replaces it at link time.

#include <cstdio>

#include "arith/arith.h"
#include "parse/parse.h"
#include "tree/tree.h"

#define ZOR_INTERIM [[gnu::weak]]

// Constants may carry a null number, so that case is a no-op. Otherwise big_free is given the
// result of big_depermanent, not x itself.
static void release_number(bignum x) {
  if (x != nullptr) big_free(big_depermanent(x));
}

// An alternate-return argument does not hold an expression in its union, so u.expr is read only
// after the type test.
ZOR_INTERIM void zor_free_actual_arglist(zor_actual_arglist *a) {
  while (a != nullptr) {
    zor_actual_arglist *next = a->next;
    if (a->type != ARG_ALT_RETURN) zor_free_expr(a->u.expr);
    zor_free(a);
    a = next;
  }
}

// The four expressions are freed in every case, but the iterator itself only when flag is nonzero.
// Pass 0 when it is embedded in a larger object, as free_data_variables does, since that memory is
// not a separate allocation.
ZOR_INTERIM void zor_free_iterator(zor_iterator *iter, int flag) {
  if (iter == nullptr) return;
  zor_free_expr(iter->var);
  zor_free_expr(iter->start);
  zor_free_expr(iter->end);
  zor_free_expr(iter->step);
  if (flag) zor_free(iter);
}

// Nested constructors are reached by recursion through zor_free_expr, while siblings are walked in
// the loop, so stack depth follows nesting and not list length.
ZOR_INTERIM void zor_free_constructor(zor_constructor *c) {
  while (c != nullptr) {
    zor_constructor *next = c->next;
    zor_free_expr(c->expr);
    zor_free_iterator(c->iterator, 1);
    zor_free(c);
    c = next;
  }
}

ZOR_INTERIM void zor_free_ref_list(zor_ref *r) {
  while (r != nullptr) {
    zor_ref *next = r->next;
    switch (r->type) {
      case REF_ARRAY:
        // Every slot is visited whatever the rank of the reference, so unused slots must be null,
        // which zor_free_expr ignores.
        for (int i = 0; i < ZOR_MAX_DIMENSIONS; i++) {
          zor_free_expr(r->u.ar.start[i]);
          zor_free_expr(r->u.ar.end[i]);
          zor_free_expr(r->u.ar.stride[i]);
        }
        break;
      case REF_COARRAY:
        for (zor_expr *e : r->u.car.element) zor_free_expr(e);
        break;
      case REF_SUBSTRING:
        zor_free_expr(r->u.ss.start);
        zor_free_expr(r->u.ss.end);
        break;
      case REF_COMPONENT:
        break;
    }
    zor_free(r);
    r = next;
  }
}

// Frees the whole tree below e, recursing through operands, arguments, constructors and
// references. The type tags select the live union member, so they must still match the stored
// value when this is called.
ZOR_INTERIM void zor_free_expr(zor_expr *e) {
  if (e == nullptr) return;
  switch (e->type) {
    case EXPR_CONSTANT:
      switch (e->ts.type) {
        case BT_INTEGER:
          release_number(e->value.integer);
          break;
        case BT_REAL:
          release_number(e->value.real);
          break;
        case BT_COMPLEX:
          release_number(e->value.complex.r);
          release_number(e->value.complex.i);
          break;
        case BT_CHARACTER:
          zor_free(e->value.character.string);
          break;
        default:
          break;
      }
      break;
    case EXPR_SUBSTRING:
      zor_free(e->value.character.string);
      break;
    case EXPR_OP:
      zor_free_expr(e->value.op.op1);
      zor_free_expr(e->value.op.op2);
      break;
    case EXPR_FUNCTION:
      zor_free_actual_arglist(e->value.function.actual);
      zor_free_expr(e->value.function.pointer);
      break;
    case EXPR_ARRAY:
    case EXPR_STRUCTURE:
      zor_free_constructor(e->value.constructor.c);
      break;
    default:
      break;
  }
  // References hang off any kind of expression, so they are released after the switch and not in
  // one of its cases.
  zor_free_ref_list(e->ref);
  zor_free(e);
}

ZOR_INTERIM void zor_free_array_spec(zor_array_spec *as) {
  if (as == nullptr) return;
  // Only bounds below the rank are freed, and the second test keeps the index inside the arrays if
  // rank is larger than they are.
  for (int i = 0; i < as->rank && i < ZOR_MAX_DIMENSIONS; i++) {
    zor_free_expr(as->lower[i]);
    zor_free_expr(as->upper[i]);
  }
  zor_free(as);
}

ZOR_INTERIM void zor_free_coarray_spec(zor_coarray_spec *cas) {
  if (cas == nullptr) return;
  for (int i = 0; i < cas->rank && i < ZOR_MAX_DIMENSIONS; i++) {
    zor_free_expr(cas->lower[i]);
    zor_free_expr(cas->upper[i]);
  }
  zor_free(cas);
}

// The new symbol is entered in zor_current_ns, which must be set. A positive rank makes it an
// allocatable array with deferred shape; zero or less leaves it scalar.
ZOR_INTERIM zor_symbol *zor_get_temporary(zor_typespec *ts, int rank) {
  static int serial;
  char name[32];
  // The counter is shared by all namespaces and never reset, giving SC0, SC1, SC2 and so on.
  snprintf(name, sizeof name, "SC%d", serial++);
  zor_symtree *st = zor_new_symtree(&zor_current_ns->sym_root, name);
  zor_symbol *sym = zor_new_symbol(name, zor_current_ns);
  st->n.sym = sym;
  // Counts the one reference held by the symtree node.
  sym->refs = 1;
  sym->ts = *ts;
  sym->attr.flavor = FL_VARIABLE;
  sym->attr.used = 1;
  sym->attr.artificial = 1;
  if (rank > 0) {
    auto *as = static_cast<zor_array_spec *>(zor_getmem(sizeof(zor_array_spec)));
    // A rank above the limit is cut down to ZOR_MAX_DIMENSIONS.
    as->rank = rank > ZOR_MAX_DIMENSIONS ? ZOR_MAX_DIMENSIONS : rank;
    as->type = AS_DEFERRED;
    sym->as = as;
    sym->attr.allocatable = 1;
    sym->attr.dimension = 1;
  }
  return sym;
}

// The list has two directions: next joins the sets and eq joins the members of one set. The inner
// loop frees the head node too, so next has to be saved before it starts.
ZOR_INTERIM void zor_free_equiv(zor_equiv *eq) {
  while (eq != nullptr) {
    zor_equiv *next = eq->next;
    for (zor_equiv *m = eq; m != nullptr;) {
      zor_equiv *after = m->eq;
      zor_free_expr(m->expr);
      zor_free(m);
      m = after;
    }
    eq = next;
  }
}

static void free_data_variables(zor_data_variable *v) {
  while (v != nullptr) {
    zor_data_variable *next = v->next;
    zor_free_expr(v->expr);
    zor_free_iterator(&v->iter, 0);
    // An entry can hold a nested list of variables, which is freed by recursion before the entry
    // that points to it.
    free_data_variables(v->list);
    zor_free(v);
    v = next;
  }
}

ZOR_INTERIM void zor_free_data(zor_data *d) {
  while (d != nullptr) {
    zor_data *next = d->next;
    free_data_variables(d->var);
    for (zor_data_value *v = d->value; v != nullptr;) {
      zor_data_value *after = v->next;
      zor_free_expr(v->expr);
      zor_free(v);
      v = after;
    }
    zor_free(d);
    d = next;
  }
}

// Releases the list nodes alone; anything a node refers to is left untouched.
ZOR_INTERIM void zor_free_namelist(zor_namelist *n) {
  while (n != nullptr) {
    zor_namelist *next = n->next;
    zor_free(n);
    n = next;
  }
}
