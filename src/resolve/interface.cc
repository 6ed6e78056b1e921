// Interfaces and generics, the part used while parsing: the INTERFACE,
// ABSTRACT INTERFACE and END INTERFACE statements with their generic
// specifications; the lists of specific procedures that interface blocks
// build for generic names, operators and assignment; the interface body a
// procedure may write for itself; type equality of typespecs; and the
// global references that let the references to an external procedure from
// different program units be compared with its definition, or with each
// other, once the whole file has been read.
//
// current_interface describes the block being parsed.  The statement
// parser (parse_interface) owns the block's life: it fills in the scope,
// feeds the block's interface bodies and MODULE PROCEDURE names to
// zor_add_interface, and restores the enclosing block's record at the end.

#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "output/output.h"
#include "parse/parse.h"
#include "resolve/resolve.h"

zor_interface_info current_interface;

// ---------------------------------------------------------------------------
// Generic specifications and the INTERFACE statements
// ---------------------------------------------------------------------------

// An interface for unary plus or minus goes into the binary operator's
// list, where the operator's resolution looks for both forms.
static zor_intrinsic_op fold_unary(zor_intrinsic_op op) {
  if (op == INTRINSIC_UPLUS) return INTRINSIC_PLUS;
  if (op == INTRINSIC_UMINUS) return INTRINSIC_MINUS;
  return op;
}

// ASSIGNMENT ( = ) | OPERATOR ( intrinsic-op ) | OPERATOR ( .name. ) | name
match zor_match_generic_spec(interface_type *type, char *name,
                             zor_intrinsic_op *op) {
  const zor_locus old_loc = zor_current_locus;
  name[0] = '\0';
  *op = INTRINSIC_NONE;

  if (zor_match(" assignment ( = )") == MATCH_YES) {
    *type = INTERFACE_INTRINSIC_OP;
    *op = INTRINSIC_ASSIGN;
    return MATCH_YES;
  }

  zor_intrinsic_op i = INTRINSIC_NONE;
  if (zor_match(" operator ( %o )", &i) == MATCH_YES) {
    *type = INTERFACE_INTRINSIC_OP;
    *op = fold_unary(i);
    return MATCH_YES;
  }

  if (zor_match(" operator ( ") == MATCH_YES) {
    char buffer[ZOR_MAX_SYMBOL_LEN + 1];
    match m = zor_match_defined_op_name(buffer, 1);
    if (m == MATCH_ERROR) return MATCH_ERROR;
    if (m == MATCH_NO || zor_match_char(')') != MATCH_YES) {
      zor_error("Syntax error in generic specification at %C");
      return MATCH_ERROR;
    }
    strcpy(name, buffer);
    *type = INTERFACE_USER_OP;
    *op = INTRINSIC_USER;
    return MATCH_YES;
  }

  match m = zor_match_name(name);
  if (m == MATCH_ERROR) return MATCH_ERROR;
  if (m == MATCH_YES) {
    *type = INTERFACE_GENERIC;
    return MATCH_YES;
  }

  zor_current_locus = old_loc;
  name[0] = '\0';
  *type = INTERFACE_NAMELESS;
  return MATCH_YES;
}

// The generic specification of an INTERFACE or END INTERFACE statement,
// which must end the statement; a named form needs a blank after the
// keyword.  *spec_at is where the specification starts, *end where the
// statement ends.  MATCH_ERROR after reporting.
static match statement_generic_spec(zor_statement st, interface_type *type,
                                    char *name, zor_intrinsic_op *op,
                                    zor_locus *spec_at, zor_locus *end) {
  const bool blank = zor_match_space() == MATCH_YES;
  *spec_at = zor_current_locus;
  match m = zor_match_generic_spec(type, name, op);
  if (m == MATCH_ERROR) return MATCH_ERROR;
  if (m != MATCH_YES || zor_match_eos() != MATCH_YES ||
      (*type != INTERFACE_NAMELESS && !blank)) {
    zor_syntax_error(st);
    return MATCH_ERROR;
  }
  *end = zor_current_locus;
  return MATCH_YES;
}

// A generic name opening an interface block: the symbol becomes a
// procedure and the name's node of the generic tree is found or made.
static match open_generic(const char *name) {
  zor_symbol *sym = nullptr;
  if (zor_find_symbol(name, nullptr, 0, &sym) != 0) return MATCH_ERROR;
  if (sym != nullptr && sym->attr.dummy) {
    zor_error("Dummy procedure '%s' at %C cannot have a generic interface", name);
    return MATCH_ERROR;
  }
  if (zor_get_symbol(name, nullptr, &sym) != 0) return MATCH_ERROR;
  if (sym->attr.flavor != FL_PROCEDURE &&
      zor_add_flavor(&sym->attr, FL_PROCEDURE, sym->name, nullptr) == FAILURE)
    return MATCH_ERROR;
  zor_locus where = zor_current_locus;
  if (sym->attr.pointer) {
    zor_error("Generic interface '%s' at %L cannot have the POINTER attribute",
              sym->name, &where);
    return MATCH_ERROR;
  }
  if (sym->attr.target) {
    zor_error("Generic interface '%s' at %L cannot have the TARGET attribute",
              sym->name, &where);
    return MATCH_ERROR;
  }

  zor_symtree *st = zor_get_generic(name, nullptr);
  if (sym->attr.access != ACCESS_UNKNOWN) st->access = sym->attr.access;
  current_interface.generic = st;
  zor_new_block = sym;
  return MATCH_YES;
}

// INTERFACE [generic-spec]
match zor_match_interface() {
  interface_type type = INTERFACE_NAMELESS;
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  zor_intrinsic_op op = INTRINSIC_NONE;
  zor_locus spec_at, end;
  match m = statement_generic_spec(ST_INTERFACE, &type, name, &op, &spec_at, &end);
  if (m != MATCH_YES) return m;

  // Messages about the specification point at it.
  zor_current_locus = spec_at;
  current_interface = zor_interface_info{};
  current_interface.type = type;
  current_interface.ns = zor_current_ns;
  current_interface.op = INTRINSIC_NONE;
  switch (type) {
  case INTERFACE_NAMELESS:
    break;
  case INTERFACE_GENERIC:
    if (open_generic(name) != MATCH_YES) return MATCH_ERROR;
    break;
  case INTERFACE_INTRINSIC_OP:
    current_interface.op = op;
    break;
  case INTERFACE_USER_OP:
    current_interface.op = INTRINSIC_USER;
    current_interface.uop = zor_get_uop(name);
    break;
  default:
    zor_internal_error("zor_match_interface(): Bad interface type");
  }
  zor_current_locus = end;
  return MATCH_YES;
}

// ABSTRACT INTERFACE
match zor_match_abstract_interface() {
  if (zor_match_eos() != MATCH_YES) {
    zor_syntax_error(ST_INTERFACE);
    return MATCH_ERROR;
  }
  current_interface = zor_interface_info{};
  current_interface.type = INTERFACE_ABSTRACT;
  current_interface.ns = zor_current_ns;
  current_interface.op = INTRINSIC_NONE;
  return MATCH_YES;
}

// END INTERFACE [generic-spec], after END INTERFACE
match zor_match_end_interface() {
  interface_type type = INTERFACE_NAMELESS;
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  zor_intrinsic_op op = INTRINSIC_NONE;
  zor_locus spec_at, end;
  match m = statement_generic_spec(ST_END_INTERFACE, &type, name, &op, &spec_at, &end);
  if (m != MATCH_YES) return m;

  zor_current_locus = spec_at;
  const zor_interface_info &block = current_interface;
  switch (block.type) {
  case INTERFACE_NAMELESS:
    if (type != INTERFACE_NAMELESS) {
      zor_error("INTERFACE needs an END INTERFACE at %C");
      return MATCH_ERROR;
    }
    break;
  case INTERFACE_ABSTRACT:
    if (type != INTERFACE_NAMELESS) {
      zor_error("ABSTRACT INTERFACE needs an END INTERFACE at %C");
      return MATCH_ERROR;
    }
    break;
  case INTERFACE_GENERIC:
    if (type != INTERFACE_GENERIC || strcmp(name, block.generic->name) != 0) {
      zor_error("Expecting 'END INTERFACE %s' at %C", block.generic->name);
      return MATCH_ERROR;
    }
    break;
  case INTERFACE_INTRINSIC_OP:
    if (type != INTERFACE_INTRINSIC_OP || op != block.op) {
      if (block.op == INTRINSIC_ASSIGN)
        zor_error("Expected 'END INTERFACE ASSIGNMENT (=)' at %C");
      else
        zor_error("Expecting 'END INTERFACE OPERATOR (%s)' at %C",
                  zor_op2string(block.op));
      return MATCH_ERROR;
    }
    break;
  case INTERFACE_USER_OP:
    if (type != INTERFACE_USER_OP || strcmp(name, block.uop->name) != 0) {
      zor_error("Expecting 'END INTERFACE OPERATOR (.%s.)' at %C", block.uop->name);
      return MATCH_ERROR;
    }
    break;
  default:
    zor_internal_error("zor_match_end_interface(): Bad interface type");
  }
  zor_current_locus = end;
  return MATCH_YES;
}

// ---------------------------------------------------------------------------
// Lists of specifics
// ---------------------------------------------------------------------------

static bool in_list(const zor_interface *list, const zor_symbol *sym) {
  for (; list != nullptr; list = list->next)
    if (list->sym == sym) return true;
  return false;
}

zor_try zor_add_interface(zor_symbol *sym, zor_locus *where) {
  zor_interface **head = nullptr;
  bool present = false;
  switch (current_interface.type) {
  case INTERFACE_NAMELESS:
  case INTERFACE_ABSTRACT:
    return SUCCESS;
  case INTERFACE_INTRINSIC_OP:
    for (zor_namespace *ns = current_interface.ns; ns != nullptr; ns = ns->parent)
      present = present || in_list(ns->operator_[current_interface.op], sym);
    head = &current_interface.ns->operator_[current_interface.op];
    break;
  case INTERFACE_GENERIC:
    head = &current_interface.generic->n.generic;
    present = in_list(*head, sym);
    break;
  case INTERFACE_USER_OP:
    head = &current_interface.uop->operator_;
    present = in_list(*head, sym);
    break;
  default:
    zor_internal_error("zor_add_interface(): Bad interface type");
  }
  if (present) {
    zor_error("Entity '%s' at %C is already present in the interface", sym->name);
    return FAILURE;
  }

  auto *intr = static_cast<zor_interface *>(zor_getmem(sizeof(zor_interface)));
  intr->sym = sym;
  intr->where = where != nullptr ? *where : zor_current_locus;
  intr->next = *head;
  *head = intr;
  return SUCCESS;
}

void zor_free_interface(zor_interface *intr) {
  while (intr != nullptr) {
    zor_interface *next = intr->next;
    zor_free(intr);
    intr = next;
  }
}

void zor_free_formal_arglist(zor_formal_arglist *f) {
  while (f != nullptr) {
    zor_formal_arglist *next = f->next;
    zor_free(f);
    f = next;
  }
}

// ---------------------------------------------------------------------------
// A procedure's interface body for itself
// ---------------------------------------------------------------------------

int zor_self_interface(const char *name, zor_symbol **result) {
  const zor_state_data *s = zor_state_stack;
  if (s == nullptr || s->state != COMP_INTERFACE || s->previous == nullptr ||
      current_interface.type != INTERFACE_NAMELESS)
    return 2;
  const zor_state_data *unit = s->previous;
  if ((unit->state != COMP_SUBROUTINE && unit->state != COMP_FUNCTION) ||
      unit->sym == nullptr || strcmp(unit->sym->name, name) != 0)
    return 2;

  const zor_symbol *proc = unit->sym;
  const symbol_attribute &a = proc->attr;
  if (a.proc == PROC_MODULE || (a.subroutine && a.recursive) ||
      (a.function && a.recursive && proc->result != nullptr && proc->result != proc)) {
    zor_error("Interface of recursive procedure '%s' at %C is already implicit", name);
    return 1;
  }

  zor_namespace *scope = current_interface.ns != nullptr ? current_interface.ns
                                                         : zor_current_ns->parent;
  if (scope == nullptr) return 2;
  if (zor_find_symtree(scope->sym_root, "SELF") != nullptr) {
    zor_error("Duplicate interface of '%s' at %C", name);
    return 1;
  }

  // The symbol keeps the name "SELF" in the procedure's scope, out of reach
  // of any Fortran name, and the procedure's name inside the body.
  zor_symbol *sym = zor_new_symbol(name, scope);
  zor_symtree *st = zor_new_symtree(&scope->sym_root, "SELF");
  st->n.sym = sym;
  sym->refs++;
  if (zor_current_ns != scope && zor_find_symtree(zor_current_ns->sym_root, name) == nullptr) {
    st = zor_new_symtree(&zor_current_ns->sym_root, name);
    st->n.sym = sym;
    sym->refs++;
  }
  *result = sym;
  return 0;
}

// ---------------------------------------------------------------------------
// Type equality
// ---------------------------------------------------------------------------

// A pair of derived types being compared; a pair met again while its
// components are compared counts as equal, so that recursive types end.
struct type_comparison {
  zor_typespec *ts1, *ts2;
  type_comparison *previous;
};
static_assert(std::is_trivially_copyable_v<type_comparison>);

static type_comparison *comparison_root;

static int rank_of(const zor_symbol *sym) {
  return sym->attr.dimension && sym->as != nullptr ? sym->as->rank : 0;
}

static bool private_components(const zor_symbol *derived) {
  if (derived->component_access == ACCESS_PRIVATE) return true;
  for (const zor_component *c = derived->components; c != nullptr; c = c->next)
    if (c->access == ACCESS_PRIVATE) return true;
  return false;
}

static int compare_derived(zor_typespec *ts1, zor_typespec *ts2) {
  zor_symbol *d1 = ts1->derived, *d2 = ts2->derived;
  if (d1 == d2) return 1;
  if (d1 == nullptr || d2 == nullptr) return 0;
  if (d1->attr.itype != ITYPE_NONE || d2->attr.itype != ITYPE_NONE)
    return d1->attr.itype == d2->attr.itype;

  for (const type_comparison *p = comparison_root; p != nullptr; p = p->previous)
    if (p->ts1->derived == d1 && p->ts2->derived == d2) return 1;

  if (strcmp(d1->name, d2->name) != 0) return 0;
  if (d1->module != nullptr && zor_strcmp(d1->module, d2->module) == 0 &&
      strcmp(d1->module, "(unique)") != 0)
    return 1;

  if (!d1->attr.sequence || !d2->attr.sequence) return 0;
  if (private_components(d1) || private_components(d2)) return 0;

  type_comparison here{ts1, ts2, comparison_root};
  comparison_root = &here;
  int equal = 1;
  zor_component *c1 = d1->components, *c2 = d2->components;
  for (; equal && c1 != nullptr && c2 != nullptr; c1 = c1->next, c2 = c2->next) {
    if (strcmp(c1->name, c2->name) != 0 || c1->pointer != c2->pointer ||
        c1->dimension != c2->dimension ||
        (c1->dimension && !zor_compare_array_spec(c1->as, c2->as)) ||
        !zor_compare_types(&c1->ts, &c2->ts))
      equal = 0;
  }
  if (c1 != nullptr || c2 != nullptr) equal = 0;
  comparison_root = here.previous;
  return equal;
}

int zor_compare_types(zor_typespec *ts1, zor_typespec *ts2) {
  if (ts1->type != ts2->type) return 0;
  if (ts1->type != BT_DERIVED) return ts1->kind == ts2->kind;
  return compare_derived(ts1, ts2);
}

// ---------------------------------------------------------------------------
// Global references
// ---------------------------------------------------------------------------

// The references recorded for each actual list, so that copying or freeing
// a list finds its references without walking every global symbol.  A
// forgotten reference stays in its global symbol's list with no symbol and
// no list until the end-of-file check unlinks it.
using recorded_ref = std::pair<zor_gsymbol *, zor_global_ref *>;
static std::unordered_map<const zor_actual_arglist *, std::vector<recorded_ref>> refs_of_list;

static void push_ref(zor_gsymbol *gsym, zor_symbol *sym, zor_actual_arglist *actual,
                     const zor_locus &where) {
  auto *r = static_cast<zor_global_ref *>(zor_getmem(sizeof(zor_global_ref)));
  r->sym = sym;
  r->actual = actual;
  r->where = where;
  r->next = gsym->ref;
  gsym->ref = r;
  if (actual != nullptr) refs_of_list[actual].push_back({gsym, r});
}

void zor_add_global_ref(zor_gsymbol *gsym, zor_symbol *sym, zor_actual_arglist *actual,
                        zor_locus *where) {
  if (gsym == nullptr || sym == nullptr) return;
  push_ref(gsym, sym, actual, where != nullptr ? *where : zor_current_locus);
}

void zor_copy_global_ref(zor_actual_arglist *from, zor_actual_arglist *to) {
  if (from == nullptr || to == nullptr) return;
  auto it = refs_of_list.find(from);
  if (it == refs_of_list.end()) return;
  const std::vector<recorded_ref> originals = it->second;
  for (const recorded_ref &r : originals) push_ref(r.first, r.second->sym, to, r.second->where);
}

void zor_delete_global_ref(zor_actual_arglist *a) {
  auto it = refs_of_list.find(a);
  if (it == refs_of_list.end()) return;
  for (const recorded_ref &r : it->second) {
    r.second->sym = nullptr;
    r.second->actual = nullptr;
  }
  refs_of_list.erase(it);
}

static bool is_procedure(const zor_symbol *sym) {
  return sym->attr.flavor == FL_PROCEDURE || sym->attr.function || sym->attr.subroutine ||
         sym->attr.external || sym->attr.intrinsic;
}

static bool procedure_actual(const zor_expr *e) {
  return e->type == EXPR_PROCEDURE ||
         (e->type == EXPR_VARIABLE && e->symbol != nullptr && e->ref == nullptr &&
          is_procedure(e->symbol));
}

static bool pointer_actual(zor_expr *e) {
  return e->type != EXPR_UNKNOWN && zor_pointer_expr(e);
}

// Compares a dummy of a procedure's first definition with the dummy at the
// same position of a later one; false after reporting the first difference.
static bool same_dummy(zor_formal_arglist *f1, zor_formal_arglist *f2) {
  zor_symbol *s1 = f1->sym, *s2 = f2->sym;
  if ((s1 == nullptr) != (s2 == nullptr)) {
    zor_error_now("Inconsistent alternate return in format arguments at %L and %L",
                  &f1->where, &f2->where);
    return false;
  }
  if (s1 == nullptr) return true;
  if (is_procedure(s1) != is_procedure(s2)) {
    zor_error_now("Different procedure/variable flavors in formal arguments at %L and %L",
                  &f1->where, &f2->where);
    return false;
  }
  if (!zor_compare_types(&s1->ts, &s2->ts)) {
    zor_error_now("Differing types %s and %s in formal arguments at %L and %L",
                  zor_typename(&s1->ts), zor_typename(&s2->ts), &f1->where, &f2->where);
    return false;
  }
  if (rank_of(s1) != rank_of(s2)) {
    zor_error_now("Differing ranks in formal arguments at %L and %L", &f1->where, &f2->where);
    return false;
  }
  const symbol_attribute &a1 = s1->attr, &a2 = s2->attr;
  zor_locus *w1 = &f1->where, *w2 = &f2->where;
  if (a1.pointer != a2.pointer)
    zor_error_now("Differing POINTER attributes in formal arguments at %L and %L", w1, w2);
  else if (a1.optional != a2.optional)
    zor_error_now("Differing OPTIONAL attributes in formal arguments at %L and %L", w1, w2);
  else if (a1.value != a2.value)
    zor_error_now("Differing VALUE attributes in formal arguments at %L and %L", w1, w2);
  else if (a1.intent != a2.intent)
    zor_error_now("Differing INTENT attributes in formal arguments at %L and %L", w1, w2);
  else if (a1.allocatable != a2.allocatable)
    zor_error_now("Differing ALLOCATABLE attributes in formal arguments at %L and %L", w1, w2);
  else if (a1.target != a2.target)
    zor_error_now("Differing TARGET attributes in formal arguments at %L and %L", w1, w2);
  else
    return true;
  return false;
}

void zor_define_global(zor_gsymbol *gsym, zor_symbol *proc) {
  if (gsym == nullptr || proc == nullptr) return;
  if (gsym->type != GSYM_FUNCTION && gsym->type != GSYM_SUBROUTINE) return;
  if (gsym->global == nullptr) {
    gsym->global = proc;
    gsym->defined = 1;
    return;
  }

  zor_symbol *first = gsym->global;
  if (gsym->type == GSYM_FUNCTION) {
    if (first->attr.pure != proc->attr.pure) {
      zor_error_now("Differing PURE attribute in FUNCTION '%s' at %L and %L", proc->name,
                    &first->declared_at, &proc->declared_at);
      return;
    }
    if (first->attr.elemental != proc->attr.elemental) {
      zor_error_now("Differing ELEMENTAL attribute in FUNCTION '%s' at %L and %L", proc->name,
                    &first->declared_at, &proc->declared_at);
      return;
    }
  }
  zor_formal_arglist *f1 = first->formal, *f2 = proc->formal;
  for (; f1 != nullptr && f2 != nullptr; f1 = f1->next, f2 = f2->next)
    if (!same_dummy(f1, f2)) return;
  if (f1 != nullptr || f2 != nullptr) {
    zor_formal_arglist *extra = f1 != nullptr ? f1 : f2;
    zor_error_now("Extra formal argument for '%s' at %L", proc->name, &extra->where);
  }
}

// A reference made through an explicit interface was checked against that
// interface, which may allow keywords and omitted optional arguments; only
// references without one are compared position by position.
static bool implicit_reference(const zor_global_ref *r) {
  return r->sym->attr.if_source != IFSRC_IFBODY && r->sym->attr.if_source != IFSRC_DECL;
}

// The outcome of comparing one reference's actual list.
enum list_outcome { LIST_SAME, LIST_REPORTED, LIST_LENGTH };

// The actual list of `r` against the dummies of the definition `def`.
static list_outcome compare_with_dummies(zor_symbol *def, zor_global_ref *r) {
  zor_formal_arglist *f = def->formal;
  zor_actual_arglist *a = r->actual;
  for (; f != nullptr && a != nullptr; f = f->next, a = a->next) {
    if (f->sym == nullptr || a->type == ARG_ALT_RETURN) continue;
    zor_expr *e = a->u.expr;
    if (e == nullptr || procedure_actual(e) || is_procedure(f->sym)) continue;
    if (f->sym->ts.type != BT_UNKNOWN && e->ts.type != BT_UNKNOWN &&
        !zor_compare_types(&f->sym->ts, &e->ts)) {
      zor_warning_now(155, "Inconsistent types (%s/%s) in actual argument lists at %L and %L",
                      zor_typename(&f->sym->ts), zor_typename(&e->ts), &f->where, &e->where);
      return LIST_REPORTED;
    }
    if (static_cast<bool>(f->sym->attr.pointer) != pointer_actual(e)) {
      zor_warning_now(156, "Inconsistent pointer usage between %L and %L", &f->where, &e->where);
      return LIST_REPORTED;
    }
    if (f->sym->as != nullptr && f->sym->as->type == AS_ASSUMED_SHAPE && e->rank > 0) {
      zor_error_now("Passing array at %L to assumed-shape actual argument at %L via an "
                    "implicit interface", &e->where, &f->where);
      return LIST_REPORTED;
    }
  }
  return f != nullptr || a != nullptr ? LIST_LENGTH : LIST_SAME;
}

// The actual list of `r` against that of the newest reference `head`.
static list_outcome compare_with_head(zor_global_ref *head, zor_global_ref *r) {
  zor_actual_arglist *h = head->actual, *a = r->actual;
  for (; h != nullptr && a != nullptr; h = h->next, a = a->next) {
    if (h->type == ARG_ALT_RETURN || a->type == ARG_ALT_RETURN) continue;
    zor_expr *e1 = h->u.expr, *e2 = a->u.expr;
    if (e1 == nullptr || e2 == nullptr || procedure_actual(e1) || procedure_actual(e2)) continue;
    if (e1->ts.type != BT_UNKNOWN && e2->ts.type != BT_UNKNOWN &&
        !zor_compare_types(&e1->ts, &e2->ts)) {
      zor_warning_now(155, "Inconsistent types (%s/%s) in actual argument lists at %L and %L",
                      zor_typename(&e1->ts), zor_typename(&e2->ts), &e1->where, &e2->where);
      return LIST_REPORTED;
    }
    if (pointer_actual(e1) != pointer_actual(e2)) {
      zor_warning_now(156, "Inconsistent pointer usage between %L and %L", &e1->where,
                      &e2->where);
      return LIST_REPORTED;
    }
  }
  return h != nullptr || a != nullptr ? LIST_LENGTH : LIST_SAME;
}

static zor_symbol *result_of(zor_symbol *sym) {
  return sym->result != nullptr ? sym->result : sym;
}

static void check_defined(zor_gsymbol *gsym) {
  zor_symbol *def = gsym->global;
  if (gsym->type == GSYM_FUNCTION) {
    zor_symbol *dres = result_of(def);
    for (zor_global_ref *r = gsym->ref; r != nullptr; r = r->next) {
      zor_symbol *rres = result_of(r->sym);
      if (rank_of(dres) != rank_of(rres)) {
        zor_error_now("FUNCTION '%s' is of rank %d at %L and rank %d at %L", gsym->name,
                      rank_of(dres), &def->declared_at, rank_of(rres), &r->where);
        return;
      }
      if (dres->ts.type != BT_UNKNOWN && rres->ts.type != BT_UNKNOWN &&
          !zor_compare_types(&dres->ts, &rres->ts)) {
        zor_error_now("FUNCTION '%s' is of type %s at %L and type %s at %L", gsym->name,
                      zor_typename(&dres->ts), &def->declared_at, zor_typename(&rres->ts),
                      &r->where);
        return;
      }
    }
  }
  for (zor_global_ref *r = gsym->ref; r != nullptr; r = r->next) {
    if (!implicit_reference(r)) continue;
    if (compare_with_dummies(def, r) == LIST_LENGTH) {
      zor_warning_now(154, "Inconsistent number of arguments in reference to '%s' at %L and %L",
                      gsym->name, &def->declared_at, &r->where);
      return;
    }
  }
}

static void check_undefined(zor_gsymbol *gsym) {
  zor_global_ref *head = gsym->ref;
  while (head != nullptr && !implicit_reference(head)) head = head->next;
  if (head == nullptr) return;
  for (zor_global_ref *r = head->next; r != nullptr; r = r->next) {
    if (!implicit_reference(r)) continue;
    if (compare_with_head(head, r) == LIST_LENGTH) {
      zor_warning_now(154, "Inconsistent number of arguments in reference to '%s' at %L and %L",
                      gsym->name, &head->where, &r->where);
      return;
    }
  }
}

// Unlinks and frees the references whose lists were freed.
static void drop_forgotten_refs(zor_gsymbol *gsym) {
  zor_global_ref **link = &gsym->ref;
  while (*link != nullptr) {
    zor_global_ref *r = *link;
    if (r->sym != nullptr) {
      link = &r->next;
      continue;
    }
    *link = r->next;
    zor_free(r);
  }
}

static void check_refs(zor_gsymbol *gsym) {
  if (gsym == nullptr) return;
  check_refs(gsym->left);
  if (gsym->type == GSYM_FUNCTION || gsym->type == GSYM_SUBROUTINE) {
    drop_forgotten_refs(gsym);
    if (gsym->global != nullptr)
      check_defined(gsym);
    else
      check_undefined(gsym);
  }
  check_refs(gsym->right);
}

void zor_check_global_refs() { check_refs(zor_gsym_root); }

// ---------------------------------------------------------------------------
// Whether an actual list fits a procedure's dummies (no reporting)
// ---------------------------------------------------------------------------

// Whether actual `e` could be associated with dummy `f` of a procedure
// (elemental when `elemental`): same type and kind, and the same rank or a
// scalar dummy of an elemental procedure.  A procedure actual needs a
// procedure dummy.  Nothing is reported.
static bool actual_fits(zor_expr *e, zor_symbol *f, bool elemental) {
  if (e == nullptr) return f->attr.optional != 0;
  bool proc_actual = e->ts.type == BT_PROCEDURE || e->type == EXPR_PROCEDURE;
  if (proc_actual || f->attr.flavor == FL_PROCEDURE)
    return proc_actual && f->attr.flavor == FL_PROCEDURE;
  if (e->type == EXPR_NULL || e->ts.type == BT_UNKNOWN) return true;
  if (e->ts.type != f->ts.type) return false;
  if (e->ts.type == BT_DERIVED) {
    zor_typespec a = e->ts, b = f->ts;
    if (zor_compare_types(&a, &b) == 0) return false;
  } else if (zor_intrinsic_type(e->ts.type) && e->ts.kind != f->ts.kind) {
    return false;
  }
  int frank = f->as != nullptr ? f->as->rank : 0;
  if (e->rank < 0 || frank == e->rank) return true;
  if (frank == 0) return elemental;
  // A scalar element or a string may stand for an explicit-shape or
  // assumed-size dummy (sequence association).
  return e->rank == 0 && f->as != nullptr &&
         (f->as->type == AS_EXPLICIT || f->as->type == AS_ASSUMED_SIZE);
}

// Whether the actual list associates with the dummies of `proc` by
// position and keyword, every dummy left over being OPTIONAL.
static bool arguments_fit(zor_symbol *proc, zor_actual_arglist *actual) {
  std::vector<zor_formal_arglist *> formals;
  for (zor_formal_arglist *f = proc->formal; f != nullptr; f = f->next) formals.push_back(f);
  std::vector<bool> taken(formals.size(), false);
  bool elemental = proc->attr.elemental != 0;
  size_t next = 0;
  for (zor_actual_arglist *a = actual; a != nullptr; a = a->next) {
    size_t slot = formals.size();
    if (a->name != nullptr) {
      for (size_t i = 0; i < formals.size(); i++)
        if (formals[i]->sym != nullptr && formals[i]->sym->name == a->name) slot = i;
    } else {
      slot = next;
    }
    if (slot >= formals.size() || taken[slot]) return false;
    taken[slot] = true;
    next = slot + 1;
    zor_symbol *f = formals[slot]->sym;
    if (a->type == ARG_ALT_RETURN) {
      if (f != nullptr) return false;
      continue;
    }
    if (f == nullptr || !actual_fits(a->u.expr, f, elemental)) return false;
  }
  for (size_t i = 0; i < formals.size(); i++)
    if (!taken[i] && formals[i]->sym != nullptr && !formals[i]->sym->attr.optional) return false;
  return true;
}

// ---------------------------------------------------------------------------
// Judging references (to be completed: ambiguity, argument association)
// ---------------------------------------------------------------------------

// Until the interface checks exist, a scope's interfaces are accepted.
void zor_check_interfaces(zor_namespace *) {}

// Until argument association exists, every reference is accepted, and a
// variable passed may be defined by the procedure as well as used.
void zor_procedure_use(zor_symbol *, zor_actual_arglist **actual, zor_locus *) {
  for (zor_actual_arglist *a = *actual; a != nullptr; a = a->next)
    if (a->type != ARG_ALT_RETURN && a->u.expr != nullptr &&
        a->u.expr->type == EXPR_VARIABLE && a->u.expr->symbol != nullptr)
      zor_set_usage(a->u.expr->symbol, nullptr, 1, 1);
}

// Until argument association exists, the first specific of the wanted kind
// (function or subroutine) whose dummies the actuals fit is chosen.
zor_symbol *zor_search_interface(zor_interface *intr, int sub_flag,
                                 zor_actual_arglist **actual) {
  for (; intr != nullptr; intr = intr->next) {
    zor_symbol *sym = intr->sym;
    if (sym == nullptr) continue;
    if (sub_flag ? sym->attr.function : sym->attr.subroutine) continue;
    if (arguments_fit(sym, *actual)) return sym;
  }
  return nullptr;
}

// Until defined assignment exists, every assignment stays intrinsic.
int zor_extend_assign(zor_code *, zor_namespace *) { return 1; }

// ---------------------------------------------------------------------------
// Defined operators
// ---------------------------------------------------------------------------

// The operator's interface lists from the current scope outward; the first
// one with a specific for these operands wins.
static zor_symbol *operator_specific(zor_expr *e, zor_actual_arglist **actual) {
  zor_intrinsic_op op = e->value.op.operator_;
  if (op == INTRINSIC_UPLUS) op = INTRINSIC_PLUS;
  if (op == INTRINSIC_UMINUS) op = INTRINSIC_MINUS;
  for (zor_namespace *ns = zor_current_ns; ns != nullptr; ns = ns->parent) {
    zor_interface *list = nullptr;
    if (op == INTRINSIC_USER) {
      if (e->value.op.uop == nullptr) return nullptr;
      zor_symtree *st = zor_find_symtree(ns->uop_root, e->value.op.uop->name);
      if (st == nullptr) continue;
      list = st->n.uop->operator_;
    } else {
      list = ns->operator_[op];
    }
    if (zor_symbol *s = zor_search_interface(list, 0, actual); s != nullptr) return s;
  }
  return nullptr;
}

zor_try zor_extend_expr(zor_expr *e) {
  if (e->type != EXPR_OP) return FAILURE;
  auto *a1 = static_cast<zor_actual_arglist *>(zor_getmem(sizeof(zor_actual_arglist)));
  a1->u.expr = e->value.op.op1;
  a1->start = e->where;
  if (e->value.op.op2 != nullptr) {
    a1->next = static_cast<zor_actual_arglist *>(zor_getmem(sizeof(zor_actual_arglist)));
    a1->next->u.expr = e->value.op.op2;
    a1->next->start = e->where;
  }
  zor_symbol *s = operator_specific(e, &a1);
  if (s == nullptr) {
    zor_free(a1->next);
    zor_free(a1);
    return FAILURE;
  }
  if (zor_pure(nullptr) && !zor_pure(s)) {
    zor_error("Function '%s' called in lieu of an operator at %L must be PURE", s->name,
              &e->where);
    zor_free(a1->next);
    zor_free(a1);
    return FAILURE;
  }
  e->type = EXPR_FUNCTION;
  e->symbol = s;
  e->value.function = {};
  e->value.function.actual = a1;
  e->value.function.name = s->name;
  zor_clear_ts(&e->ts);
  e->rank = -1;
  zor_annot *note = zor_annotate(ANNOT_OPERATOR, &e->where);
  note->u.sym = s;
  return zor_resolve_expr(e);
}
